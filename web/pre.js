// Runs inside the game's script before the game starts (emcc --pre-js).
// The saved data lives in the browser's IndexedDB: the data folder is an IDBFS mount,
// filled from the stored copy before main() runs, so the game loads its save as it
// would from disk. The folder is SDL's preference folder in a page,
// /libsdl/<org>/<app> (Platform::PreferenceFolder("Flatface", "Flatface")).
Module.flatfaceDataDir = '/libsdl/Flatface/Flatface';
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = Module.flatfaceDataDir;
  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('flatface-storage');
  FS.syncfs(true, function (error) {
    // No storage (a private window that refuses IndexedDB): the game runs on, saving to memory.
    if (error) console.warn('Flatface: the stored save could not be read (' + error + '); this session keeps its progress in memory only');
    Module.flatfaceStorage.loaded = !error;
    removeRunDependency('flatface-storage');
  });
});
Module.flatfaceStorage = { loaded: false, syncs: 0, failed: 0, busy: false, again: false };
