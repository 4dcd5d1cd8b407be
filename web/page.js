// The page's side of the game: saves kept in IndexedDB by one tab at a time, sound unlocked by the
// first tap, full screen, vibration, and the window.tolvane hook that tests and tools use.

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

// One writer per save: the tab that holds the lock "tolvane-save" writes it, for as long as it is open.
// A tab opened beside it reads the save and plays on in memory (the game says so); without Web Locks
// (an old browser) every tab writes, as before.
Module.preRun.push(function () {
  if (!navigator.locks) return;
  addRunDependency('tolvane-save-lock');
  navigator.locks.request('tolvane-save', { ifAvailable: true }, function (lock) {
    Module.tolvaneSaveHeldElsewhere = !lock;
    removeRunDependency('tolvane-save-lock');
    if (lock) return new Promise(function () {});  // held until the tab closes
  }).catch(function (error) {
    console.warn('Tolvane: the save could not be locked for this tab', error);
    removeRunDependency('tolvane-save-lock');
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

// Full screen. Browsers enter it only during a tap or key press, which the game handles a moment
// later; the activation the tap leaves is usually still there, and when it is not the next tap enters.
// The choice is remembered: a visit after one that ended in full screen enters it at its first tap.
// Leaving it by the browser's own means (Escape, the back gesture) counts as choosing to leave.
var tolvaneFullscreen = {
  key: 'tolvane-fullscreen',
  remember: function (on) {
    try {
      if (on) localStorage.setItem(this.key, '1');
      else localStorage.removeItem(this.key);
    } catch (e) {}  // storage refused: the choice lasts this visit
  },
  remembered: function () {
    try {
      return localStorage.getItem(this.key) === '1';
    } catch (e) {
      return false;
    }
  },
  enterAtNextTap: function () {
    var gestures = ['pointerup', 'touchend', 'keydown'];
    function enter() {
      gestures.forEach(function (g) { document.removeEventListener(g, enter, true); });
      tolvaneFullscreen.enter();
    }
    gestures.forEach(function (g) { document.addEventListener(g, enter, true); });
  },
  enter: function () {
    var root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen({ navigationUI: 'hide' }).catch(function () { tolvaneFullscreen.enterAtNextTap(); });
  },
};
Module.tolvaneSetFullscreen = function (on) {
  tolvaneFullscreen.remember(on);
  if (on) tolvaneFullscreen.enter();
  else if (document.fullscreenElement) document.exitFullscreen();
};
document.addEventListener('fullscreenchange', function () {
  if (!document.fullscreenElement) tolvaneFullscreen.remember(false);
});
if (tolvaneFullscreen.remembered()) tolvaneFullscreen.enterAtNextTap();

// A short buzz where the browser offers one (phones).
Module.tolvaneVibrate = function (milliseconds) {
  if (navigator.vibrate) navigator.vibrate(milliseconds);
};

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
  // The page's own timer of the frames run so far: frames, meanMs, medianMs, p95Ms, maxMs; with `clear`,
  // counting starts afresh after this reply. Null before the game has started.
  frameTimes: function (clear) {
    if (!Module.calledRun) return null;
    return JSON.parse(UTF8ToString(Module._tolvane_frame_times(clear ? 1 : 0)));
  },
  // True when every save written so far is in IndexedDB.
  saved: function () {
    return !tolvaneSaves.copying && !tolvaneSaves.again;
  },
  // True when another tab holds the save and this one plays in memory.
  saveHeldElsewhere: function () {
    return !!Module.tolvaneSaveHeldElsewhere;
  },
  // The sound's state: "suspended" until the first gesture, then "running" ("none" without sound).
  audio: function () {
    var context = tolvaneAudioContext();
    return context ? context.state : 'none';
  },
};
