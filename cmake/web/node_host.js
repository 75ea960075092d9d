// Runs before the game's module in the Node build (--extern-pre-js), so that
// the headless runner sees this machine's folders, working folder and
// environment as the native executable does: `--input`, `--record`,
// `--dump-state` and `--data-dir` take the same paths, and the bundle's files
// are found beside gemspire.js whatever the working folder.
// Each top-level host folder is mounted at its own path (NODEFS); the bundle's
// /assets stays in memory, and /dev, /proc and /sys stay Emscripten's.
var Module = {
  locateFile: function (file) {
    return require('path').join(__dirname, file);
  },
  preRun: [
    function mountHost() {
      var fs = require('fs');
      var own = {assets: true, dev: true, proc: true, sys: true};
      fs.readdirSync('/').forEach(function (name) {
        if (own[name]) return;
        var path = '/' + name;
        try {
          if (!fs.statSync(path).isDirectory()) return;
        } catch (e) {
          return;
        }
        if (!FS.analyzePath(path).exists) FS.mkdir(path);
        FS.mount(NODEFS, {root: path}, path);
      });
      FS.chdir(process.cwd());
      Object.keys(process.env).forEach(function (key) {
        ENV[key] = process.env[key];
      });
    },
  ],
};
