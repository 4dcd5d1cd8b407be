// The page's side of the game: saves kept in IndexedDB, sound unlocked by the first tap, and the
// window.tolvane hook that tests and tools use.

// Saves: /data lives in IndexedDB. It is loaded before the program starts, and copied back after each
// write of the store, one copy at a time (a write during a copy asks for one more).
var tolvaneSaves = { copying: false, again: false };

Module.preRun = [].concat(Module.preRun || [], function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('tolvane-saves');
  FS.syncfs(true, function (error) {
    if (error) console.warn('Tolvane: the saved game could not be read from this browser', error);
    removeRunDependency('tolvane-saves');
  });
});

Module.tolvanePersist = function () {
  if (tolvaneSaves.copying) {
    tolvaneSaves.again = true;
    return;
  }
  tolvaneSaves.copying = true;
  FS.syncfs(false, function (error) {
    tolvaneSaves.copying = false;
    if (error) console.warn('Tolvane: the game could not be saved in this browser', error);
    if (tolvaneSaves.again) {
      tolvaneSaves.again = false;
      Module.tolvanePersist();
    }
  });
};

// Browsers keep sound suspended until a gesture; touchstart does not count as one, so the end of the
// first tap or click (or a key) resumes it.
function tolvaneAudioContext() {
  return typeof AL != 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx : null;
}
(function () {
  var gestures = ['pointerup', 'touchend', 'mousedown', 'keydown'];
  function unlock() {
    var context = tolvaneAudioContext();
    if (!context) return;
    if (context.state === 'suspended') context.resume();
    gestures.forEach(function (g) { document.removeEventListener(g, unlock, true); });
  }
  gestures.forEach(function (g) { document.addEventListener(g, unlock, true); });
})();

window.tolvane = {
  // The same object as --state-out writes; null before the game has started.
  state: function () {
    var text = Module.calledRun ? Module._tolvane_state() : 0;
    return text ? JSON.parse(UTF8ToString(text)) : null;
  },
  // Feeds one replay line; null, or the error text. Frames count from the first line fed.
  input: function (line) {
    if (!Module.calledRun) return 'the game has not started';
    var error = Module.ccall('tolvane_input', 'string', ['string'], [String(line)]);
    return error ? error : null;
  },
  // True when every save written so far is in IndexedDB.
  saved: function () {
    return !tolvaneSaves.copying && !tolvaneSaves.again;
  },
  // The sound's state: "suspended" until the first gesture, then "running" ("none" without sound).
  audio: function () {
    var context = tolvaneAudioContext();
    return context ? context.state : 'none';
  },
};
