// The browser check (./check --web): drives Debian's Chromium, headless with
// software WebGL 2, through the game served on this machine.
//   node check.mjs --url http://127.0.0.1:PORT/ --plain-url http://127.0.0.1:PORT2/
//                  --save SAVE.sqlite --out DIR
// --url serves with the isolation headers (the threaded build), --plain-url
// without them (the one-thread build). SAVE is a played store (tutorial seen,
// 600 silver) that the first visit starts from. Screenshots and frame times
// go to DIR. Exits 0 when every step held, 1 with the failed step's name.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const arg = (name, fallback) => {
  const i = process.argv.indexOf("--" + name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const url = arg("url"), plainUrl = arg("plain-url"), savePath = arg("save"), out = arg("out", "web-check");
const chromium = arg("chromium", "/usr/bin/chromium");
fs.mkdirSync(out, { recursive: true });
const save = fs.readFileSync(savePath).toString("base64");
const problems = [];
const results = { steps: [] };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function step(name) {
  console.log("- " + name);
  results.steps.push(name);
}
function fail(what) {
  throw new Error(what);
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "galleys-chromium-"));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
         "--autoplay-policy=user-gesture-required", "--no-first-run"],
});

async function openPage(viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on("console", (m) => {
    const text = m.text();
    // The game's log reaches the console through stderr: its error lines count as errors too.
    // Chromium's own note when a synthetic touch it made uncancelable meets the
    // canvas's preventDefault is about the driver's touches, not the game.
    const driverNote = /^Ignored attempt to cancel a touch\w+ event with cancelable=false/.test(text);
    if ((m.type() === "error" && !driverNote) || /^\[error\]/.test(text)) problems.push("console: " + text);
    if (process.env.GALLEYS_CHECK_VERBOSE) console.log("  [" + m.type() + "] " + text);
  });
  page.on("pageerror", (e) => problems.push("page error: " + e.message));
  page.on("requestfailed", (r) => problems.push("request failed: " + r.url()));
  // The first visit starts from the played save; later visits find the browser's own.
  await page.evaluateOnNewDocument((b64) => {
    window.Module = {
      galleysSaveLoaded(FS) {
        if (FS.analyzePath("/data/prefs.sqlite").exists) return;
        const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
        FS.writeFile("/data/prefs.sqlite", bytes);
      },
    };
  }, save);
  return page;
}

// One of the game's exported calls; null while the page is not there yet
// (loading, or the index page handing over to the build it chose).
const call = (page, fn, ...args) =>
  page.evaluate((fn, args) => {
    if (!window.Module || !Module.calledRun || !Module["_" + fn]) return null;
    return Module.ccall(fn, "string", args.map(() => "string"), args);
  }, fn, args).catch((e) => {
    if (/context was destroyed|navigation/i.test(e.message)) return null;
    throw e;
  });

async function waitScene(page, scene, frames = 30, timeout = 120000) {
  const start = Date.now();
  let first = -1;
  for (;;) {
    const s = await call(page, "galleys_scene");
    if (s) {
      const [name, frame] = s.split(" ");
      if (name === scene) {
        if (first < 0) first = +frame;
        if (+frame - first >= frames) return;
      }
    }
    if (Date.now() - start > timeout) fail(`scene ${scene} did not come (last: ${s})`);
    await sleep(100);
  }
}

// Where a tap on the object lands, in the page's CSS pixels.
async function locate(page, objectPath, timeout = 20000) {
  const start = Date.now();
  for (;;) {
    const at = await call(page, "galleys_locate", objectPath);
    if (at) {
      const [x, y] = at.split(" ").map(Number);
      const scale = await page.evaluate(() => Module.canvas.clientWidth / Module.canvas.width);
      return { x: x * scale, y: y * scale };
    }
    if (Date.now() - start > timeout) fail(`${objectPath} cannot be tapped`);
    await sleep(100);
  }
}

async function frames(page, n) {
  const s0 = +(await call(page, "galleys_scene")).split(" ")[1];
  for (;;) {
    const s = await call(page, "galleys_scene");
    if (+s.split(" ")[1] - s0 >= n) return;
    await sleep(50);
  }
}

// A tap: a finger on a touch page, else the mouse's left button.
async function tap(page, objectPath) {
  const p = await locate(page, objectPath);
  if (page.viewport().hasTouch) {
    await page.touchscreen.touchStart(p.x, p.y);
    await frames(page, 2);
    await page.touchscreen.touchEnd();
  } else {
    await page.mouse.click(p.x, p.y, { delay: 60 });
  }
  await frames(page, 3);
}
const click = tap;
const store = async (page) => Object.fromEntries(JSON.parse(await call(page, "galleys_store")).map((e) => [e.key, e.value]));
const shot = (page, name) => page.screenshot({ path: path.join(out, name + ".png") });

const kShipyard = "CanvasUI/ScrollViewRight/Viewport/Content/ImagePrefab2/btnShipyard";
const kFleet = "CanvasUI/ScrollViewRight/Viewport/Content/ImagePrefab1/btnPlayerData";
const kShoot = "CanvasUISceneBattle/Panel/ScrollViewRight/Viewport/Content/ImagePrefab1/btnShoot";
const kLeft = "CanvasUISceneBattle/Panel/ScrollViewBottom/Viewport/Content/ImagePrefab1/btnLeft";

async function cityFromMap(page) {
  await tap(page, "goHeliopolis");
  await waitScene(page, "2_SceneCity", 20);
}

let page = null;
try {
  // 1280x720, served cross-origin isolated.
  page = await openPage({ width: 1280, height: 720 });
  step("the page loads and shows its progress");
  // Seeded, on fixed 1/60 s frames: the battle plays the same whatever the frame rate.
  await page.goto(url + "?seed=7&fixed-step");
  await page.waitForSelector("#loading", { visible: true, timeout: 20000 });
  await waitScene(page, "1_StrategicMap", 60);
  const isolated = await page.evaluate(() => self.crossOriginIsolated);
  const build = await page.evaluate(() => location.pathname.split("/")[1]);
  results.isolated = isolated;
  results.build = build;
  if (await page.$eval("#loading", (e) => getComputedStyle(e).display !== "none")) fail("the progress cover stayed up");
  step(`the map shows (${build} build, cross-origin isolated: ${isolated})`);
  await shot(page, "map-1280x720");

  step("a tap opens Heliopolis");
  await cityFromMap(page);
  await shot(page, "city-1280x720");

  step("a purchase in the shipyard");
  const before = await store(page);
  await click(page, kShipyard);
  await frames(page, 20);
  await click(page, "CanvasShipyard/Panel/Panel/Detail/btnBuy");
  await frames(page, 10);
  await click(page, "CanvasShipyard/Panel/Panel/CanvasConfirm/Panel/Image/btnYes");
  await frames(page, 10);
  const bought = await store(page);
  if (!(+bought.silver < +before.silver) || !bought.prefab2) fail(`nothing was bought (silver ${before.silver} -> ${bought.silver}, prefab2 "${bought.prefab2}")`);
  results.purchase = { silverBefore: +before.silver, silverAfter: +bought.silver, ship: bought.prefab2 };
  await shot(page, "purchase-1280x720");
  // The copy to IndexedDB runs after the store's write; give it its moment.
  await page.waitForFunction(() => Module.galleysSync && !Module.galleysSync.running && Module.galleysSync.done > 0);

  step("a reload keeps the store");
  await page.reload();
  await waitScene(page, "1_StrategicMap", 30);
  const reloaded = await store(page);
  if (reloaded.prefab2 !== bought.prefab2 || reloaded.silver !== bought.silver)
    fail(`the reload lost the purchase (prefab2 "${reloaded.prefab2}", silver ${reloaded.silver})`);
  await cityFromMap(page);
  await click(page, kFleet);
  await frames(page, 20);
  const fleet = JSON.parse(await call(page, "galleys_dump")).objects.filter((o) => /ItemPlayerData2$/.test(o.path) && o.active);
  if (!fleet.length) fail("the fleet panel shows no second ship after the reload");
  await shot(page, "fleet-after-reload-1280x720");
  await tap(page, "CanvasPlayerData/Panel/Panel/btnClose");
  await frames(page, 10);

  step("a battle starts from the city's waters");
  await tap(page, "goMission0Target1");
  await waitScene(page, "4_ArenaScene", 120);
  await shot(page, "arena-1280x720");

  step("a shot is fired");
  const shotsIn = async () => JSON.parse(await call(page, "galleys_dump")).objects
    .filter((o) => !o.path.includes("/") && /\(Clone\)$/.test(o.path) && /Dart|Bolt|Stone|Arrow|Shot|Ball/.test(o.path)).length;
  let fired = false;
  for (let i = 0; i < 40 && !fired; ++i) {
    const txt = JSON.parse(await call(page, "galleys_dump")).objects.find((o) => /txtTimeRemaining$/.test(o.path));
    await tap(page, kShoot);
    const after = JSON.parse(await call(page, "galleys_dump")).objects.find((o) => /txtTimeRemaining$/.test(o.path));
    fired = after && after.text && after.text !== (txt && txt.text) && after.text !== "";
    if (!fired) await frames(page, 20);
  }
  if (!fired) fail("the fire button threw nothing in 40 tries");
  results.projectilesInFlight = await shotsIn();

  step("frame time of the arena");
  await frames(page, 60);
  await page.evaluate(() => Module.ccall("galleys_frame_stats_reset", null, [], []));
  await frames(page, 240);
  const stats = (await call(page, "galleys_frame_stats")).split(" ").map(Number);
  const raf = await page.evaluate(() => new Promise((done) => {
    const t = []; const tick = (now) => { t.push(now); if (t.length < 121) requestAnimationFrame(tick); else done(t); };
    requestAnimationFrame(tick);
  }));
  const gaps = raf.slice(1).map((v, i) => v - raf[i]).sort((a, b) => a - b);
  results.arenaFrame = { frames: stats[0], workMeanMs: stats[1], workP50Ms: stats[2], workP95Ms: stats[3],
                         frameIntervalP50Ms: gaps[Math.floor(gaps.length / 2)], frameIntervalMeanMs: gaps.reduce((a, b) => a + b, 0) / gaps.length };
  await page.close();

  // A phone held sideways.
  step("a phone's landscape screen (844x390)");
  page = await openPage({ width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.goto(url + build + "/galleys.html?seed=7&fixed-step");
  await waitScene(page, "1_StrategicMap", 60);
  await shot(page, "map-844x390");
  step("a finger drags the map");
  const camera = async () => JSON.parse(await call(page, "galleys_dump")).objects.find((o) => o.path === "Main Camera").position;
  const c0 = await camera();
  await page.touchscreen.touchStart(420, 200);
  for (let i = 1; i <= 12; ++i) {
    await page.touchscreen.touchMove(420 - 15 * i, 200 + 4 * i);
    await frames(page, 1);
  }
  await page.touchscreen.touchEnd();
  await frames(page, 10);
  const c1 = await camera();
  if (Math.hypot(c1[0] - c0[0], c1[1] - c0[1], c1[2] - c0[2]) < 0.01) fail("the map did not move under the finger");
  step("a tap opens Heliopolis on a phone");
  await cityFromMap(page);
  await shot(page, "city-844x390");
  await tap(page, "goMission0Target1");
  await waitScene(page, "4_ArenaScene", 120);
  await shot(page, "arena-844x390");
  step("holding a turn button turns the ship");
  const heading = async () => JSON.parse(await call(page, "galleys_dump")).objects.find((o) => o.path === "goPlayer").rotation[1];
  const h0 = await heading();
  const left = await locate(page, kLeft);
  await page.touchscreen.touchStart(left.x, left.y);
  await frames(page, 60);
  await page.touchscreen.touchEnd();
  const h1 = await heading();
  const turned = Math.abs(((h1 - h0 + 540) % 360) - 180);
  if (turned < 5) fail(`the ship did not turn (${h0} -> ${h1})`);
  results.turnedDegrees = turned;


  await page.close();

  step("a portrait screen asks to turn the phone (390x844)");
  page = await openPage({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.goto(url + build + "/galleys.html");
  await waitScene(page, "1_StrategicMap", 30);
  const hint = await page.$eval("#turn", (e) => ({ shown: getComputedStyle(e).display !== "none", text: e.innerText }));
  if (!hint.shown || !hint.text.trim()) fail("no hint on the portrait screen");
  results.portraitHint = hint.text.trim();
  await shot(page, "portrait-390x844");
  await page.close();

  if (plainUrl) {
    step("a page without isolation plays the one-thread build");
    page = await openPage({ width: 1280, height: 720 });
    await page.goto(plainUrl);
    await page.waitForFunction(() => location.pathname.endsWith("galleys.html"), { timeout: 20000 }).catch(() => {});
    await waitScene(page, "1_StrategicMap", 60);
    const plain = await page.evaluate(() => ({ isolated: self.crossOriginIsolated, build: location.pathname.split("/")[1] }));
    if (plain.isolated || plain.build !== "st") fail(`the plain page ran ${plain.build} (isolated ${plain.isolated})`);
    await page.close();
  }

  step("the console shows no error");
  if (problems.length) fail(problems.slice(0, 10).join("\n"));
  results.ok = true;
} catch (e) {
  results.ok = false;
  results.failure = e.message;
  if (page && !page.isClosed()) await shot(page, "failure").catch(() => {});
  console.error("FAILED at \"" + results.steps[results.steps.length - 1] + "\": " + e.message);
  if (problems.length) console.error(problems.slice(0, 10).join("\n"));
} finally {
  fs.writeFileSync(path.join(out, "results.json"), JSON.stringify(results, null, 1));
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(results.ok ? `${results.steps.length} passed, 0 failed` : `${results.steps.length - 1} passed, 1 failed`);
process.exit(results.ok ? 0 : 1);
