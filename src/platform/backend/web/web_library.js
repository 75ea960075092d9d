// The browser calls the web backend makes that html5.h does not offer: the
// stored files in IndexedDB, which tab is the player's, vibration, the
// safe-area insets, pagehide, waking the sound on gestures, the back gesture,
// the screen wake lock, a phone held sideways, and talking to the page
// (web/index.html) and to tools through window.gemspire. Linked with
// --js-library; each function is called from C++ (see the headers beside
// this file). Callbacks into C++ go through function pointers, so nothing
// here depends on an exported name but the page hooks.
mergeInto(LibraryManager.library, {
  // The page's address after the '?', as a new UTF-8 string (free() it).
  gemspire_web_query: function () {
    return allocateUTF8(window.location.search || '');
  },

  // The player's stored files (web_storage.h): each file of the data folder
  // that the game saves is one record of IndexedDB, in the database and the
  // record layout Emscripten's IDBFS used (database named for the folder,
  // store FILE_DATA, key the file's path, {timestamp, mode, contents}), so the
  // saves of earlier builds are read as they are. Each record also carries a
  // stamp of its own write. A write reads the record first, in the same
  // transaction: when its stamp is not the one this page last read or wrote,
  // someone else (another tab) wrote it since, and instead of writing over it
  // the stored copy is put in the folder for the game to merge and save again.
  $GemspireStore__deps: ['$FS'],
  $GemspireStore: {
    VERSION: 21,  // IDBFS's database version
    STORE: 'FILE_DATA',
    WRITE_WAIT_MS: 5000,  // a write not done by then counts as failed (and is tried again)
    name: '',
    db: null,
    waiting: null,  // callbacks for the open under way
    seen: {},       // path: the stamp of the record as this page last read or wrote it
    writes: 0,
    stampOf: function (record) {
      if (!record) return null;
      if (record.stamp) return record.stamp;
      var t = record.timestamp;
      return 'time-' + (t && t.getTime ? t.getTime() : String(t));
    },
    newStamp: function () {
      var S = GemspireStore;
      S.writes += 1;
      return Date.now().toString(36) + '-' + Math.random().toString(36).slice(2, 10) + '-' + S.writes;
    },
    indexedDb: function () {
      try {
        return window.indexedDB || null;
      } catch (e) {
        return null;  // some browsers throw on the mere access when storage is off
      }
    },
    // callback(db), or callback(null) when the database cannot be opened.
    // A connection the browser closes (site data cleared) is opened anew on
    // the next call.
    open: function (callback) {
      var S = GemspireStore;
      if (S.db) return callback(S.db);
      if (S.waiting) return S.waiting.push(callback);
      S.waiting = [callback];
      function done(db) {
        var waiting = S.waiting;
        S.waiting = null;
        waiting.forEach(function (c) { c(db); });
      }
      var idb = S.indexedDb();
      var request;
      try {
        request = idb.open(S.name, S.VERSION);
      } catch (e) {
        return done(null);
      }
      request.onupgradeneeded = function () {
        var db = request.result;
        var store = db.objectStoreNames.contains(S.STORE) ? request.transaction.objectStore(S.STORE)
                                                          : db.createObjectStore(S.STORE);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', {unique: false});
      };
      request.onsuccess = function () {
        var db = request.result;
        db.onclose = function () { if (S.db === db) S.db = null; };
        db.onversionchange = function () {
          db.close();
          if (S.db === db) S.db = null;
        };
        S.db = db;
        done(db);
      };
      request.onerror = function (e) {
        if (e && e.preventDefault) e.preventDefault();
        done(null);
      };
    },
    // Puts every stored file of the folder into it; callback(ok).
    load: function (callback) {
      var S = GemspireStore;
      S.open(function (db) {
        if (!db) return callback(false);
        var files = [];
        try {
          var cursor = db.transaction([S.STORE], 'readonly').objectStore(S.STORE).openCursor();
          cursor.onsuccess = function () {
            var at = cursor.result;
            if (at) {
              files.push([String(at.key), at.value]);
              return at.continue();
            }
            files.forEach(function (file) {
              var path = file[0], record = file[1];
              if (path.indexOf(S.name + '/') !== 0 || !record || !record.contents || !FS.isFile(record.mode)) return;
              S.put(path, record);
            });
            callback(true);
          };
          cursor.onerror = function (e) {
            if (e && e.preventDefault) e.preventDefault();
            callback(false);
          };
        } catch (e) {
          S.db = null;  // closed under us
          callback(false);
        }
      });
    },
    // A stored record into the folder, as the copy this page has seen.
    put: function (path, record) {
      var S = GemspireStore;
      var slash = path.lastIndexOf('/');
      try {
        FS.mkdirTree(path.slice(0, slash));
      } catch (e) {
        // already there
      }
      FS.writeFile(path, new Uint8Array(record.contents));
      S.seen[path] = S.stampOf(record);
    },
    // Writes `paths` from the folder in one transaction; callback(1) when it
    // is stored, 0 when it failed, 2 when another writer got there first
    // (their copies are in the folder now).
    write: function (paths, callback) {
      var S = GemspireStore;
      var settled = false;
      function finish(result) {
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        callback(result);
      }
      var timer = setTimeout(function () { finish(0); }, S.WRITE_WAIT_MS);
      S.open(function (db) {
        if (!db) return finish(0);
        var tx;
        try {
          tx = db.transaction([S.STORE], 'readwrite');
        } catch (e) {
          if (S.db === db) S.db = null;  // a connection the browser closed
          return finish(0);
        }
        var store = tx.objectStore(S.STORE);
        var theirs = [];
        var stamps = {};
        var left = paths.length;
        paths.forEach(function (path) {
          var get = store.get(path);
          get.onsuccess = function () {
            var record = get.result;
            // A record we have not seen is someone else's; one that is gone
            // (storage cleared) is written anew from what this page holds.
            if (record && S.stampOf(record) !== S.seen[path]) theirs.push([path, record]);
            if (--left > 0) return;
            if (theirs.length) return tx.abort();
            paths.forEach(function (p) {
              if (!FS.analyzePath(p).exists) {
                store.delete(p);
                stamps[p] = null;
                return;
              }
              var stamp = S.newStamp();
              store.put({timestamp: new Date(), mode: 33206, contents: FS.readFile(p), stamp: stamp}, p);
              stamps[p] = stamp;
            });
          };
        });
        tx.oncomplete = function () {
          // Even after the wait ran out: these are the copies stored now.
          Object.keys(stamps).forEach(function (p) {
            if (stamps[p] === null) delete S.seen[p];
            else S.seen[p] = stamps[p];
          });
          finish(1);
        };
        tx.onabort = function (e) {
          if (e && e.preventDefault) e.preventDefault();
          if (!theirs.length || settled) return finish(0);
          theirs.forEach(function (t) { S.put(t[0], t[1]); });
          finish(2);
        };
      });
    },
  },

  // Opens the stored files of `folder` and puts them in it. done(code):
  // 1 loaded; 0 the browser keeps nothing here (no IndexedDB, refused);
  // 2 no answer within waitMs, and then once more, 1 or 0, when it answers.
  gemspire_web_store_open__deps: ['$GemspireStore', '$FS'],
  gemspire_web_store_open: function (folder, waitMs, done) {
    var S = GemspireStore;
    S.name = UTF8ToString(folder);
    try {
      FS.mkdirTree(S.name);
    } catch (e) {
      // already there
    }
    var answered = false;
    function answer(code) { {{{ makeDynCall('vi', 'done') }}}(code); }
    if (!S.indexedDb()) return answer(0);
    var timer = setTimeout(function () {
      if (!answered) answer(2);
    }, waitMs);
    S.load(function (ok) {
      answered = true;
      clearTimeout(timer);
      answer(ok ? 1 : 0);
    });
  },

  // Reads every stored file into the folder again; done(ok).
  gemspire_web_store_reload__deps: ['$GemspireStore'],
  gemspire_web_store_reload: function (done) {
    GemspireStore.load(function (ok) { {{{ makeDynCall('vi', 'done') }}}(ok ? 1 : 0); });
  },

  // Writes the files named in `paths` (one a line); done(code) as
  // GemspireStore.write says.
  gemspire_web_store_write__deps: ['$GemspireStore'],
  gemspire_web_store_write: function (paths, done) {
    var list = UTF8ToString(paths).split('\n').filter(function (p) { return p.length; });
    GemspireStore.write(list, function (code) { {{{ makeDynCall('vi', 'done') }}}(code); });
  },

  // Asks the browser to keep the stored files even when space runs short.
  gemspire_web_persist_storage: function () {
    try {
      if (!navigator.storage || !navigator.storage.persist) return;
      navigator.storage.persisted().then(function (already) {
        if (!already) return navigator.storage.persist();
      }).catch(function () {});
    } catch (e) {
      // an old browser: nothing to ask
    }
  },

  // One tab is the player's at a time (web_tab_owner.h). With Web Locks the
  // tab holds an exclusive lock for its life; another tab asks only if it is
  // free, and PLAY HERE takes it over (steal): the browser itself then tells
  // the old holder, even one that sleeps in the background, the moment it
  // runs again. Without Web Locks a lease in localStorage, renewed every
  // second, stands in: taking over writes it, and the storage event tells the
  // old holder. answer(1) granted, answer(0) busy, and later answer(-1) lost.
  $GemspireTab: {
    NAME: 'gemspire-player',
    LEASE_MS: 5000,
    BEAT_MS: 1000,
    id: '',  // this tab's, made at run time (the library's values are fixed when it is built)
    gen: 0,  // the lease's generation this tab holds
    owned: false,
    leaseListening: false,
    beat: 0,
    answer: null,
    lose: function () {
      var T = GemspireTab;
      if (!T.owned) return;
      T.owned = false;
      clearInterval(T.beat);
      T.answer(-1);
    },
    locks: function (takeOver) {
      var T = GemspireTab;
      var options = takeOver ? {steal: true} : {ifAvailable: true};
      navigator.locks.request(T.NAME, options, function (lock) {
        if (!lock) return T.answer(0);
        T.owned = true;
        T.answer(1);
        return new Promise(function () {});  // held until the page goes or another tab takes it
      }).catch(function () {
        T.lose();  // AbortError: taken over
      });
    },
    lease: function (takeOver) {
      var T = GemspireTab;
      var KEY = T.NAME;
      var ls = null;
      try {
        ls = window.localStorage;
        ls.getItem(KEY);
      } catch (e) {
        ls = null;
      }
      if (!ls) {
        T.owned = true;  // nothing to agree through: this tab plays
        return T.answer(1);
      }
      function read() {
        try {
          return JSON.parse(ls.getItem(KEY));
        } catch (e) {
          return null;
        }
      }
      // localStorage reaches other tabs late, so a holder may renew over a
      // takeover it has not seen yet. Each takeover counts one generation up,
      // and the higher generation always wins (equal ones by id): a stale
      // renewal is undone by the new holder's next beat, and the old holder
      // gives way as soon as it sees the newer lease.
      function newer(l) {
        return !!l && l.id !== T.id && (l.gen > T.gen || (l.gen === T.gen && l.id > T.id));
      }
      function renew() {
        try {
          ls.setItem(KEY, JSON.stringify({id: T.id, gen: T.gen, at: Date.now()}));
        } catch (e) {
          // full or refused: the lease lapses, and the tab keeps playing
        }
      }
      var held = read();
      if (!takeOver && held && held.id !== T.id && Date.now() - held.at < T.LEASE_MS) return T.answer(0);
      T.gen = (held && typeof held.gen === 'number' ? held.gen : 0) + 1;
      renew();
      T.owned = true;
      T.answer(1);
      clearInterval(T.beat);
      T.beat = setInterval(function () {
        if (newer(read())) return T.lose();
        renew();
      }, T.BEAT_MS);
      if (T.leaseListening) return;
      T.leaseListening = true;
      window.addEventListener('storage', function (e) {
        if (e.key !== KEY || !T.owned) return;
        var l = null;
        try {
          l = JSON.parse(e.newValue);
        } catch (err) {
          l = null;
        }
        if (newer(l)) T.lose();
      });
      window.addEventListener('pagehide', function () {
        var l = read();
        if (T.owned && l && l.id === T.id) ls.removeItem(KEY);
      });
    },
  },

  gemspire_web_claim_tab__deps: ['$GemspireTab'],
  gemspire_web_claim_tab: function (takeOver, answer) {
    var T = GemspireTab;
    if (!T.id) T.id = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2, 10);
    T.answer = function (code) { {{{ makeDynCall('vi', 'answer') }}}(code); };
    var locks = null;
    try {
      locks = navigator.locks && navigator.locks.request ? navigator.locks : null;
    } catch (e) {
      locks = null;
    }
    if (locks) {
      try {
        return T.locks(!!takeOver);
      } catch (e) {
        // refused here (an opaque origin): the lease below
      }
    }
    T.lease(!!takeOver);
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
  // The page's screen with a line and one button (web_page.h); pressed(userData)
  // once, on the press. A null text takes the screen away.
  gemspire_web_page_screen: function (text, button, pressed, userData) {
    if (!Module['showScreen']) return;
    if (!text) return Module['showScreen'](null);
    Module['showScreen'](UTF8ToString(text), UTF8ToString(button), function () {
      {{{ makeDynCall('vi', 'pressed') }}}(userData);
    });
  },
  // The player's own game: this page again, without its address parameters.
  gemspire_web_open_own_game: function () {
    window.location.replace(window.location.pathname);
  },
  // Takes the named parameters (one a line) out of the address bar, leaving
  // the page where it is.
  gemspire_web_remove_query: function (names) {
    try {
      var url = new URL(window.location.href);
      UTF8ToString(names).split('\n').forEach(function (name) { if (name) url.searchParams.delete(name); });
      var search = url.searchParams.toString();
      window.history.replaceState(window.history.state, '', url.pathname + (search ? '?' + search : '') + url.hash);
    } catch (e) {
      // an old browser keeps the address as it is
    }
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
        // The rectangle, then the screen it is laid out on (the canvas at
        // full resolution, whatever its drawing buffer's size now).
        var px = HEAPF32.subarray(rect >> 2, (rect >> 2) + 6);
        var box = Module['canvas'].getBoundingClientRect();
        var sx = box.width / px[4], sy = box.height / px[5];
        return {x: box.left + px[0] * sx, y: box.top + px[1] * sy, width: px[2] * sx, height: px[3] * sy};
      },
      saved: function () {
        return Module['_gemspire_saved']() !== 0;
      },
    };
  },
});
