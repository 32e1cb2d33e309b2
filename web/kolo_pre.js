// Runs inside kolo.js before the game starts. The browser keeps files in memory only, so
// the game's data folder (saved game, high scores, settings) is mounted on IndexedDB and
// read in from there before main reads anything; the engine copies it back out after every
// save. If the stored data cannot be read, nothing is ever copied out during this page:
// copying an empty folder over the player's stored one would lose it.
Module.preRun = [].concat(Module.preRun || [], [function () {
  var folder = "/kolo-data";
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  ENV.KOLO_DATA_DIR = folder;
  Module.koloDataUnread = true;
  addRunDependency("kolo-data");
  FS.syncfs(true, function (error) {
    if (error) {
      err("Saving: the browser's stored data could not be read (" + error +
          "); this page plays without saving");
    } else {
      Module.koloDataUnread = false;
    }
    removeRunDependency("kolo-data");
  });
}]);
