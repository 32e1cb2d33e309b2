// Runs inside kolo.js before the game starts. The browser keeps files in memory only, so
// the game's data folder (saved game, high scores, settings) is mounted on IndexedDB and
// read in from there before main reads anything; the engine copies it back out after every
// save. If the stored data cannot be read, nothing is ever copied out during this page:
// copying an empty folder over the player's stored one would lose it.
Module.preRun = [].concat(Module.preRun || [], [function () {
  // The player's languages as the browser lists them: the game chooses from them as it
  // does from LANGUAGE on the desktop (and --lang, from the page's ?lang, goes over them).
  var languages = navigator.languages && navigator.languages.length ? navigator.languages
                                                                     : [navigator.language || "C"];
  var posix = Array.prototype.map.call(languages, function (l) {
    return String(l).replace(/-/g, "_");
  });
  ENV.LANGUAGE = posix.join(":");
  ENV.LANG = posix[0] === "C" ? "C" : posix[0] + ".UTF-8";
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
