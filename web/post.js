// Runs inside the game's script after its runtime is set up (emcc --post-js): the
// page's side of the platform layer, and what the page shows of the game.

// Saving: every file the game writes under the data folder is copied to IndexedDB
// (Platform::PersistStorage); one copy at a time, a request during one runs after it.
Module.flatfacePersist = function () {
  var st = Module.flatfaceStorage;
  if (st.busy) { st.again = true; return; }
  st.busy = true;
  FS.syncfs(false, function (error) {
    st.busy = false;
    if (error) { st.failed++; console.warn('Flatface: the save could not be stored in the browser (' + error + ')'); }
    else st.syncs++;
    if (st.again) { st.again = false; Module.flatfacePersist(); }
  });
};

// Sound: a browser starts no sound before the player touches the page. The first tap,
// click or key resumes the game's audio (OpenAL's context) from that event.
(function () {
  function resume() {
    if (typeof AL === 'undefined' || !AL.currentCtx) return;
    var ctx = AL.currentCtx.audioCtx;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resume, { capture: true, passive: true });
  });
  Module.flatfaceAudioState = function () {
    if (typeof AL === 'undefined' || !AL.currentCtx) return 'none';
    return AL.currentCtx.audioCtx.state;
  };
  // Stops the sound as a phone's browser holds it before the first touch (a headless
  // browser lets pages play at once; the browser test puts the phone's rule back).
  Module.flatfaceAudioSuspend = function () {
    if (typeof AL !== 'undefined' && AL.currentCtx) return AL.currentCtx.audioCtx.suspend();
  };
})();

// Frame figures: the work of each frame and the time between frames, in milliseconds
// (the last 3600 frames).
(function () {
  var work = [], gaps = [], start = 0, last = 0;
  Module.preMainLoop = function () { start = performance.now(); if (last) push(gaps, start - last); last = start; };
  Module.postMainLoop = function () {
    var now = performance.now();
    push(work, now - start);
    // The load figure: milliseconds from the page's start to the end of the first menu frame.
    if (Module.flatfaceMenuAt === undefined && UTF8ToString(Module._flatface_status()) === 'Menu') Module.flatfaceMenuAt = now;
  };
  function push(list, v) { list.push(v); if (list.length > 3600) list.shift(); }
  function pct(list, p) {
    if (!list.length) return 0;
    var s = list.slice().sort(function (a, b) { return a - b; });
    return s[Math.min(s.length - 1, Math.floor(p * s.length))];
  }
  Module.flatfaceFrameTimes = function (reset) {
    var out = { frames: gaps.length, interval_p50_ms: pct(gaps, 0.5), interval_p99_ms: pct(gaps, 0.99),
                work_p50_ms: pct(work, 0.5), work_p99_ms: pct(work, 0.99) };
    if (reset) { work = []; gaps = []; last = 0; }
    return out;
  };
})();

Module.flatfaceFrames = function () { return Module._flatface_frames(); };
Module.flatfaceStatus = function () { return UTF8ToString(Module._flatface_status()); };
Module.flatfaceReport = function () { return JSON.parse(UTF8ToString(Module._flatface_report())); };
Module.flatfaceControls = function () { return JSON.parse(UTF8ToString(Module._flatface_controls())); };
