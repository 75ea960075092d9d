// The browser calls the web backend makes that html5.h does not offer: the
// saves' folder in IndexedDB, vibration, the safe-area insets, pagehide,
// unlocking the sound on the first gesture, and talking to the page
// (web/index.html) and to tools through window.gemspire. Linked with
// --js-library; each function is called from C++ (see the headers beside
// this file). Callbacks into C++ go through function pointers, so nothing
// here depends on an exported name but the page hooks.
mergeInto(LibraryManager.library, {
  // The page's address after the '?', as a new UTF-8 string (free() it).
  gemspire_web_query: function () {
    return allocateUTF8(window.location.search || '');
  },
  // The fragment ('#run=...'), and the page's address without search or
  // fragment, the same way.
  gemspire_web_fragment: function () {
    return allocateUTF8(window.location.hash || '');
  },
  gemspire_web_page_address: function () {
    return allocateUTF8(window.location.origin + window.location.pathname);
  },

  // A shared run's link: the share sheet where the phone has one, else the
  // clipboard with a line saying so. Called in the frame after the tap, well
  // inside the gesture's activation.
  gemspire_web_share: function (link) {
    var url = UTF8ToString(link);
    function copied(ok) {
      if (Module['showConfirmation'])
        Module['showConfirmation'](ok ? 'Link copied: paste it anywhere to share this run'
                                      : 'The link could not be copied here');
    }
    if (navigator.share) {
      navigator.share({title: 'Gemspire', text: 'Watch my run', url: url}).catch(function (e) {
        if (e && e.name !== 'AbortError' && navigator.clipboard) navigator.clipboard.writeText(url).then(
            function () { copied(true); }, function () { copied(false); });
      });
    } else if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(url).then(function () { copied(true); }, function () { copied(false); });
    } else {
      copied(false);
    }
  },

  // A shared run being watched, its end, or a link that cannot be (web/index.html).
  gemspire_web_replay: function (width, height) {
    if (Module['showReplay']) Module['showReplay'](width, height);
  },
  gemspire_web_replay_end: function (endedAsPlayed) {
    if (Module['showReplayEnd']) Module['showReplayEnd'](endedAsPlayed !== 0);
  },
  gemspire_web_replay_refused: function (text) {
    if (Module['showReplayRefused']) Module['showReplayRefused'](UTF8ToString(text));
  },

  // Mounts IndexedDB at `folder` and loads what it holds; calls done(kept)
  // once: kept is 0 when the browser refuses storage (private mode, no
  // IndexedDB, an open that never answers), and the folder then lives in
  // memory only. A load that answers after the wait is ignored: the game has
  // started on first-run values, and they must never be written over the
  // player's stored progress.
  gemspire_web_mount__deps: ['$FS', '$IDBFS'],
  gemspire_web_mount: function (folder, waitMs, done) {
    var path = UTF8ToString(folder);
    var settled = false;
    function finish(kept) {
      if (settled) return;
      settled = true;
      {{{ makeDynCall('vi', 'done') }}}(kept ? 1 : 0);
    }
    try {
      FS.mkdirTree(path);
    } catch (e) {
      // already there
    }
    var idb = null;
    try {
      idb = window.indexedDB || null;
    } catch (e) {
      idb = null;  // some browsers throw on the mere access when storage is off
    }
    if (!idb) return finish(false);
    try {
      FS.mount(IDBFS, {}, path);
    } catch (e) {
      return finish(false);
    }
    setTimeout(function () { finish(false); }, waitMs);
    FS.syncfs(true, function (error) { finish(!error); });
  },

  // Copies the files to IndexedDB; calls done(ok) when it is written.
  gemspire_web_sync__deps: ['$FS'],
  gemspire_web_sync: function (done) {
    FS.syncfs(false, function (error) {
      {{{ makeDynCall('vi', 'done') }}}(error ? 0 : 1);
    });
  },

  // A short vibration where the browser has one and allows it: only after the
  // player has touched the page (browsers refuse, and complain, before).
  gemspire_web_vibrate: function (ms) {
    if (typeof navigator.vibrate !== 'function') return;
    if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    try {
      navigator.vibrate(ms);
    } catch (e) {
      // a browser that refuses quietly is fine
    }
  },

  // The safe-area insets in CSS pixels (left, top, right, bottom), read from
  // the page's probe element whose padding is env(safe-area-inset-*).
  gemspire_web_safe_area: function (out) {
    var probe = document.getElementById('safe-area');
    var values = [0, 0, 0, 0];
    if (probe) {
      var style = window.getComputedStyle(probe);
      values = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom].map(function (v) {
        return parseFloat(v) || 0;
      });
    }
    for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = values[i];
  },

  // pagehide (a tab closed, the page left or put in the back/forward cache):
  // calls callback(userData).
  gemspire_web_on_page_hide: function (callback, userData) {
    window.addEventListener('pagehide', function () {
      {{{ makeDynCall('vi', 'callback') }}}(userData);
    });
  },

  // Browsers start sound only from a gesture, and a touch's start is not
  // one: resume every OpenAL context on each gesture until they all run.
  gemspire_web_unlock_audio__deps: ['$AL'],
  gemspire_web_unlock_audio: function () {
    var gestures = ['touchend', 'mousedown', 'keydown', 'pointerup'];
    function unlock() {
      var waiting = false;
      for (var id in AL.contexts) {
        var audio = AL.contexts[id].audioCtx;
        if (audio && audio.state !== 'running') {
          waiting = true;
          audio.resume().catch(function () {});
        }
      }
      if (!waiting) gestures.forEach(function (g) { window.removeEventListener(g, unlock, true); });
    }
    gestures.forEach(function (g) { window.addEventListener(g, unlock, true); });
  },

  // The page's own elements (web/index.html gives Module these functions).
  gemspire_web_page_message: function (text) {
    if (Module['showMessage']) Module['showMessage'](UTF8ToString(text));
  },
  gemspire_web_page_notice: function (text) {
    if (Module['showNotice']) Module['showNotice'](UTF8ToString(text));
  },
  gemspire_web_first_frame: function () {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },

  // window.gemspire: read-only hooks for tests and bug reports, answered by
  // the app's exported functions (src/app/web_main.cpp):
  //   state()       the state dump's JSON text, as --dump-state writes it;
  //   widget(name)  a widget's rectangle on the page in CSS pixels
  //                 ({x, y, width, height}), or null while it is hidden or
  //                 off screen;
  //   saved()       whether everything saved so far is in the browser's storage.
  gemspire_web_install_hooks: function () {
    window.gemspire = {
      state: function () {
        return UTF8ToString(Module['_gemspire_state']());
      },
      widget: function (name) {
        var text = allocateUTF8(String(name));
        var rect = Module['_gemspire_widget'](text);
        Module['_free'](text);
        if (!rect) return null;
        var px = HEAPF32.subarray(rect >> 2, (rect >> 2) + 4);
        var canvas = Module['canvas'];
        var box = canvas.getBoundingClientRect();
        var sx = box.width / canvas.width, sy = box.height / canvas.height;
        return {x: box.left + px[0] * sx, y: box.top + px[1] * sy, width: px[2] * sx, height: px[3] * sy};
      },
      saved: function () {
        return Module['_gemspire_saved']() !== 0;
      },
    };
  },
});
