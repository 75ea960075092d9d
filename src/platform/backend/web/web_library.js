// The browser calls the web backend makes that html5.h does not offer: the
// saves' folder in IndexedDB, vibration, the safe-area insets, pagehide,
// waking the sound on gestures, the back gesture, the screen wake lock, a
// phone held sideways, and talking to the page
// (web/index.html) and to tools through window.gemspire. Linked with
// --js-library; each function is called from C++ (see the headers beside
// this file). Callbacks into C++ go through function pointers, so nothing
// here depends on an exported name but the page hooks.
mergeInto(LibraryManager.library, {
  // The page's address after the '?', as a new UTF-8 string (free() it).
  gemspire_web_query: function () {
    return allocateUTF8(window.location.search || '');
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

  // --- The page's life on a phone: sound, the back gesture, the screen
  // kept on, a phone held sideways.

  // Browsers start sound only from a gesture, and a touch's start is not
  // one; and the system suspends it again whenever it likes (a call, another
  // app playing, the screen locked). So every gesture, for the page's whole
  // life, resumes each OpenAL context that does not run, while
  // wanted(userData) says the player wants sound: with the sound switch off
  // the page never takes the phone's audio from another app.
  gemspire_web_unlock_audio__deps: ['$AL'],
  gemspire_web_unlock_audio: function (wanted, userData) {
    function resume() {
      if (!{{{ makeDynCall('ii', 'wanted') }}}(userData)) return;
      for (var id in AL.contexts) {
        var audio = AL.contexts[id].audioCtx;
        if (audio && audio.state !== 'running' && audio.state !== 'closed') audio.resume().catch(function () {});
      }
    }
    ['touchend', 'mousedown', 'keydown', 'pointerup'].forEach(function (g) {
      window.addEventListener(g, resume, true);
    });
  },

  // The back gesture or button: while the game is open the page keeps one
  // history entry of its own above the page's, so back lands on the page
  // (popstate) instead of leaving it; callback(userData) then hands the back
  // key to the game, and gemspire_web_back_answered says what it did with it.
  // The entry is added on a gesture: an entry a page adds before the player
  // has touched it is one a browser's back button may skip.
  gemspire_web_watch_back: function (callback, userData) {
    var page = (Module['gemspireHistory'] = {armed: false});
    page.arm = function () {
      if (page.armed) return;
      page.armed = true;
      history.pushState({gemspire: 'back'}, '');
    };
    ['pointerup', 'touchend', 'keydown', 'mousedown'].forEach(function (g) {
      window.addEventListener(g, page.arm, true);
    });
    window.addEventListener('popstate', function (e) {
      if (!page.armed || (e.state && e.state.gemspire === 'back')) return;  // not the game's entry left
      page.armed = false;
      {{{ makeDynCall('vi', 'callback') }}}(userData);
    });
  },
  // taken: the game used the back key (paused, closed a screen) and keeps its
  // entry; else it had nothing to go back to and the page goes back in the
  // browser's history (where there is nothing before it, the next back
  // leaves: a page cannot close its tab).
  gemspire_web_back_answered: function (taken) {
    var page = Module['gemspireHistory'];
    if (!page) return;
    if (taken) page.arm();
    else history.back();
  },

  // Holds the screen on (the Screen Wake Lock) while on is 1, where the
  // browser has it. The browser lets go of it whenever the page is hidden;
  // it is asked for again when the page shows, if still wanted.
  gemspire_web_wake_lock: function (on) {
    var lock = Module['gemspireWake'];
    if (!lock) {
      lock = Module['gemspireWake'] = {wanted: false, sentinel: null, asking: false};
      lock.apply = function () {
        if (!navigator.wakeLock) return;
        if (lock.wanted && !lock.sentinel && !lock.asking && document.visibilityState === 'visible') {
          lock.asking = true;
          navigator.wakeLock.request('screen').then(function (sentinel) {
            lock.asking = false;
            lock.sentinel = sentinel;
            sentinel.addEventListener('release', function () {
              if (lock.sentinel === sentinel) lock.sentinel = null;
            });
            if (!lock.wanted) lock.apply();  // let go while it was being asked for
          }, function () {
            lock.asking = false;  // refused (battery saver, a policy): the screen may dim
          });
        } else if (!lock.wanted && lock.sentinel) {
          var sentinel = lock.sentinel;
          lock.sentinel = null;
          sentinel.release().catch(function () {});
        }
      };
      document.addEventListener('visibilitychange', lock.apply);
    }
    lock.wanted = !!on;
    lock.apply();
  },

  // A phone held sideways: the page (web/index.html) shows its "turn your
  // phone upright" screen by its media query Module.sidewaysQuery; calls
  // callback(userData, sideways) now and whenever that changes.
  gemspire_web_watch_sideways: function (callback, userData) {
    var query = Module['sidewaysQuery'];
    if (!query) return;
    function report() {
      {{{ makeDynCall('vii', 'callback') }}}(userData, query.matches ? 1 : 0);
    }
    if (query.addEventListener) query.addEventListener('change', report);
    else query.addListener(report);
    report();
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
