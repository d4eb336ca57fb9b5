// The page around the game (runs before the game's own code).
// - The player's save lives in IndexedDB: /data is mounted from it before the
//   game starts, and the game copies it out after every store write.
// - A progress bar while the content package and the game download.
// - Music is not in the package: the game asks for a piece when a scene first
//   plays it (galleysFetchDeferred) and it is fetched into /content then.
// - Sound starts with the first touch, click or key (the browsers' rule).
// - A portrait screen shows the hint to turn the phone, in the game's language.
var Module = typeof Module !== "undefined" ? Module : {};
(function () {
  if (typeof document === "undefined") return;  // a worker thread of the threaded build
  const $ = (id) => document.getElementById(id);
  const canvas = $("canvas");
  const dpr = window.devicePixelRatio || 1;
  const size = (v) => Math.max(64, Math.min(16384, Math.round(v * dpr)));
  Module.canvas = canvas;
  Module.arguments = ["--data", "/data", "--store", "/data/prefs.sqlite",
                      "--size", size(canvas.clientWidth || innerWidth) + "x" + size(canvas.clientHeight || innerHeight)];
  // The browser check's own settings, e.g. ?seed=7&fixed-step: the same battle on the same
  // 1/60 s frames every run, however fast the page draws (the game refuses bad values itself).
  const query = new URLSearchParams(location.search);
  for (const name of ["scene", "seed", "device-language"])
    if (query.get(name)) Module.arguments.push("--" + name, query.get(name));
  if (query.has("fps")) Module.arguments.push("--fps");
  if (query.has("fixed-step")) Module.arguments.push("--fixed-step");

  // Progress: the package loader reports "Downloading data... (done/total)".
  let started = false;
  Module.setStatus = function (text) {
    if (started) return;
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
    if (m) {
      const done = +m[1], total = +m[2];
      $("fill").style.width = (total ? (100 * done / total) : 0).toFixed(1) + "%";
      $("status").textContent = "Loading the sea, the ships and the cities… " +
        (done / 1048576).toFixed(1) + " / " + (total / 1048576).toFixed(1) + " MB";
    } else if (text) {
      $("status").textContent = text.startsWith("Running") ? "Setting sail…" : text;
    }
  };
  Module.monitorRunDependencies = function (left) {
    if (left === 0 && !started) Module.setStatus("Running...");
  };
  Module.onRuntimeInitialized = function () {
    started = true;
    $("loading").style.display = "none";
    canvas.focus();
    updateTurnHint();
  };
  Module.onAbort = function (what) {
    $("failedtext").textContent = "The game stopped: " + what + ". Reload the page to play on; your progress is kept.";
    $("failed").style.display = "flex";
  };

  // The save: mounted from IndexedDB before main() opens the store.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("galleys-save");
    FS.syncfs(true, function (err) {
      if (err) console.warn("galleys: the saved game could not be read from the browser's storage: " + err);
      // A page that embeds the game (or the browser check) may bring a save of its own here.
      if (Module.galleysSaveLoaded) Module.galleysSaveLoaded(FS);
      removeRunDependency("galleys-save");
    });
  });

  // Deferred content: fetched once, written whole under its name when it has arrived.
  Module.galleysFetched = {};
  Module.galleysFetchDeferred = function (path) {
    if (Module.galleysFetched[path]) return;
    Module.galleysFetched[path] = "fetching";
    fetch("music/" + path).then((r) => {
      if (!r.ok) throw new Error("HTTP " + r.status);
      return r.arrayBuffer();
    }).then((buf) => {
      const file = "/content/" + path;
      FS.mkdirTree(file.substring(0, file.lastIndexOf("/")));
      FS.writeFile(file + ".part", new Uint8Array(buf));
      FS.rename(file + ".part", file);
      Module.galleysFetched[path] = "arrived";
    }).catch((e) => {
      Module.galleysFetched[path] = "failed";
      console.warn("galleys: music " + path + " could not be fetched (" + e.message + "); the game plays on without it");
    });
  };

  // Sound: browsers keep an audio context suspended until the page is touched.
  const unlock = function () {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
    canvas.focus();
  };
  for (const type of ["pointerdown", "touchend", "keydown", "mousedown"])
    window.addEventListener(type, unlock, { capture: true, passive: true });

  // Portrait: a hint over the game until the phone is turned.
  function updateTurnHint() {
    const portrait = innerHeight > innerWidth;
    if (portrait && Module.calledRun && Module._galleys_portrait_hint) {
      try { $("turntext").textContent = UTF8ToString(Module._galleys_portrait_hint()); } catch (e) { /* keep the text */ }
    }
    $("turn").style.display = portrait ? "flex" : "none";
  }
  window.addEventListener("resize", updateTurnHint);
  window.addEventListener("orientationchange", updateTurnHint);
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", updateTurnHint);
  else updateTurnHint();
})();
