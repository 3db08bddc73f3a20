// Plays the browser build in headless Chromium with real mouse clicks:
//   the title shows and the canvas is not blank; Play starts level 1; a shot fired by a click
//   changes the shots-left counter; after a reload the title's Play opens the level map (the
//   first play was kept in the browser's storage); Chinese chosen in the map menu before its
//   font has come shows once it has, and a CJK font that did not come is fetched once more when
//   a text needs it; sound starts at the first gesture; options the game refuses and a resource
//   that cannot be downloaded end in a message on the page, the CJK font in a note over a game
//   that plays on.
// Usage: node play-in-browser.cjs DIST_DIR [SCREENSHOT_DIR]
// Prints the figures it measured (time to the title, frames per second and CPU in level 1).
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { chromium } = require('playwright-core');

const [dist, shotDir] = process.argv.slice(2);
const DESIGN = { width: 640, height: 1136 };
// A viewport of the design's aspect: the design fills it, so a design point is easy to find.
const VIEW = { width: 480, height: 852 };
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.png': 'image/png', '.data': 'application/octet-stream' };

// A static server over the folder; `missing` names files it answers 404 for.
function serve(root, missing) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') ||
        'index.html';
    const file = path.join(root, name);
    if (missing.has(name) || !file.startsWith(root) || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'text/plain' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function shownNodes(tree) {
  const out = [];
  const walk = (node) => {
    if (node.shown) out.push(node);
    for (const child of node.children || []) walk(child);
  };
  walk(tree);
  return out;
}

async function dump(page) {
  const text = await page.evaluate(() => window.bubble.dump());
  return text ? shownNodes(JSON.parse(text)) : [];
}

async function waitForNode(page, name, timeout = 30000) {
  const until = Date.now() + timeout;
  for (;;) {
    const node = (await dump(page)).find((n) => n.name === name);
    if (node) return node;
    if (Date.now() > until) throw new Error(`no shown ${name} within ${timeout} ms`);
    await page.waitForTimeout(100);
  }
}

// Design point (origin lower left, y up) to page pixels.
function onPage(x, y) {
  const scale = VIEW.height / DESIGN.height;
  return { x: x * scale, y: (DESIGN.height - y) * scale };
}

async function click(page, x, y) {
  const at = onPage(x, y);
  await page.mouse.click(at.x, at.y, { delay: 60 });
}

async function clickNode(page, name) {
  const node = await waitForNode(page, name);
  // Wait for the node to stand still (dialogs fly in).
  let last = node;
  for (let i = 0; i < 50; i++) {
    await page.waitForTimeout(100);
    const now = (await dump(page)).find((n) => n.name === name);
    if (now && now.x === last.x && now.y === last.y) break;
    last = now || last;
  }
  await click(page, last.x, last.y);
}

// What the page itself sees in a screenshot, or in the part `box` (design units, as the dump
// gives it) of one: its distinct colours (coarse, 4 bits a channel) and how many pixels are
// close to the colour `ink`.
async function look(page, png, box = null, ink = [0, 0, 0]) {
  const area = box && { ...onPage(box.x - box.width / 2, box.y + box.height / 2),
                        width: box.width * VIEW.height / DESIGN.height,
                        height: box.height * VIEW.height / DESIGN.height };
  return page.evaluate(async ([data, area, ink]) => {
    const blob = await (await fetch('data:image/png;base64,' + data)).blob();
    const bitmap = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const { x, y, width, height } = area || { x: 0, y: 0, width: bitmap.width,
                                              height: bitmap.height };
    const pixels = context.getImageData(Math.floor(x), Math.floor(y), Math.ceil(width),
                                        Math.ceil(height)).data;
    const seen = new Set();
    let inked = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      seen.add((pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | pixels[i + 2] >> 4);
      const off = Math.abs(pixels[i] - ink[0]) + Math.abs(pixels[i + 1] - ink[1]) +
                  Math.abs(pixels[i + 2] - ink[2]);
      if (off < 60) inked++;
    }
    return { colours: seen.size, inked };
  }, [png.toString('base64'), area, ink]);
}

async function colours(page) {
  return (await look(page, await page.screenshot())).colours;
}

// Polls `read` until `done` holds for what it returned; that last value.
async function until(read, done, what, timeout = 10000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await read();
    if (done(value)) return value;
    if (Date.now() > end) throw new Error(`${what} within ${timeout} ms: ${JSON.stringify(value)}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// CPU seconds used so far by the processes this test started (the browser, its renderer and
// GPU processes), not counting the test itself.
function browserCpuSeconds() {
  const tick = 100;  // USER_HZ on Linux
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const ppid = Number(fields[1]);
      const used = (Number(fields[11]) + Number(fields[12])) / tick;
      children.set(Number(entry), { ppid, used });
    } catch (e) { /* gone */ }
  }
  let total = 0;
  const walk = (p) => {
    for (const [child, info] of children) {
      if (info.ppid !== p) continue;
      total += info.used;
      walk(child);
    }
  };
  walk(process.pid);
  return total;
}

// Screens the page shows: the one message, the once-only note.
async function messageOf(page) {
  await page.waitForFunction(() => getComputedStyle(document.getElementById('message'))
                                        .display !== 'none', null, { timeout: 60000 });
  return page.textContent('#message');
}

async function main() {
  const root = path.resolve(dist);
  const missing = new Set();
  const server = await serve(root, missing);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
                '--autoplay-policy=document-user-activation-required', '--lang=en-US'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || 'chromium',
                                          headless: true, args });
  const figures = {};
  const failures = [];
  const check = async (name, body) => {
    try {
      await body();
      console.log(`ok   ${name}`);
    } catch (e) {
      failures.push(name);
      console.log(`FAIL ${name}: ${e.stack || e}`);
    }
  };
  try {
    // One browser profile for the journey, so the save survives the reload.
    const context = await browser.newContext({ viewport: VIEW, deviceScaleFactor: 1,
                                               locale: 'en-US' });
    const page = await context.newPage();
    const logs = [];
    page.on('console', (m) => logs.push(m.text()));
    page.on('pageerror', (e) => logs.push('pageerror: ' + e.message));

    await check('title shows and the canvas is not blank', async () => {
      const started = Date.now();
      await page.goto(base + 'index.html');
      await waitForNode(page, 'Button_play', 60000);
      figures.titleSeconds = (Date.now() - started) / 1000;
      const nodes = await dump(page);
      assert.ok(nodes.some((n) => n.name === 'Image_title'), 'the title image is shown');
      await page.waitForTimeout(1500);
      assert.ok(await colours(page) > 200, 'the canvas shows a picture, not one flat colour');
      if (shotDir) await page.screenshot({ path: path.join(shotDir, 'web-title.png') });
    });

    let left;
    await check('a click on Play starts level 1', async () => {
      await clickNode(page, 'Button_play');
      left = await waitForNode(page, 'Label_left_bubble');
      assert.match(left.text, /^\d+$/);
    });

    await check('a shot fired by a click changes the shots-left counter', async () => {
      // The first tap may only close the tutorial's hint; tap until a bubble is used.
      const before = Number(left.text);
      let after = before;
      for (let i = 0; i < 8 && after === before; i++) {
        await page.waitForTimeout(700);
        await click(page, 320, 760);
        await page.waitForTimeout(900);
        after = Number((await waitForNode(page, 'Label_left_bubble')).text);
      }
      assert.equal(after, before - 1, 'one shot, one bubble fewer');
      if (shotDir) await page.screenshot({ path: path.join(shotDir, 'web-level1.png') });
    });

    await check('level 1 plays (measured: frames per second and CPU)', async () => {
      const cpu0 = browserCpuSeconds();
      const wall0 = Date.now();
      await page.evaluate(() => {
        window.framesSeen = 0;
        const tick = () => { window.framesSeen++; requestAnimationFrame(tick); };
        requestAnimationFrame(tick);
      });
      // Aim across the board for three seconds: the aim line is drawn anew every frame.
      const from = onPage(120, 700);
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      for (let i = 0; i < 75; i++) {
        const p = onPage(120 + 5 * i, 700);
        await page.mouse.move(p.x, p.y);
        await page.waitForTimeout(40);
      }
      const frames = await page.evaluate(() => window.framesSeen);
      const wall = (Date.now() - wall0) / 1000;
      const cpu = browserCpuSeconds() - cpu0;
      await page.mouse.up();
      figures.framesPerSecondAiming = Math.round(frames / wall);
      figures.browserCpuCoresAiming = Math.round(100 * cpu / wall) / 100;
      assert.ok(frames / wall > 10, 'the page keeps drawing while the game plays');
    });

    await check('after a reload Play opens the level map', async () => {
      await page.waitForTimeout(1500);  // the save reaches IndexedDB
      await page.reload();
      await clickNode(page, 'Button_play');
      await waitForNode(page, 'Panel_bg');
      const nodes = await dump(page);
      assert.ok(!nodes.some((n) => n.name === 'Label_left_bubble'), 'not straight into a level');
    });
    await check('Chinese chosen in the map menu before its font came shows once it has', async () => {
      // The CJK font (fetched after the start for English) is held back until the menu has
      // stepped to Chinese.
      let release;
      const held = new Promise((resolve) => { release = resolve; });
      await page.route('**/cjk-font.ttf', async (route) => { await held; await route.continue(); });
      await page.reload();
      await clickNode(page, 'Button_play');
      await waitForNode(page, 'Panel_bg');
      await clickNode(page, 'Button_menu');
      await clickNode(page, 'Button_rate');
      const label = async () => (await dump(page)).find((n) => n.name === 'Text_language') || {};
      const waiting = await until(label, (n) => n.text === '简体中文', 'Chinese in the menu');
      assert.equal(waiting.width, 0, 'no glyphs while the font is away');
      const before = await page.screenshot();
      release();
      const shown = await until(label, (n) => n.width > 0, 'the label drawn in the CJK font');
      await page.waitForTimeout(300);
      const after = await page.screenshot();
      if (shotDir) await page.screenshot({ path: path.join(shotDir, 'web-language.png') });
      // The label's colour, glyphs of it where the background was.
      const ink = [107, 58, 16];
      const [was, now] = [await look(page, before, shown, ink), await look(page, after, shown, ink)];
      assert.ok(now.inked > was.inked + 40, `ink in the label's box: ${was.inked} -> ${now.inked}`);
      await page.unroute('**/cjk-font.ttf');
    });
    await check('a CJK font that did not come is fetched again when a text needs it', async () => {
      // Its download after the start fails; the first Chinese text after that asks for it once
      // more: it comes, or the page says again that it did not (and asks no more).
      const cjk = /[\u3040-\u30ff\u4e00-\u9fff\uac00-\ud7af]/;
      for (const { failing, comes } of [{ failing: 1, comes: true },
                                        { failing: Infinity, comes: false }]) {
        let asked = 0;
        await page.route('**/cjk-font.ttf', (route) =>
          (++asked <= failing ? route.fulfill({ status: 404 }) : route.continue()));
        await page.reload();
        await until(() => page.textContent('#note'), (t) => /cjk-font\.ttf/.test(t),
                    'a note naming the font');
        await clickNode(page, 'Button_play');
        await waitForNode(page, 'Panel_bg');
        await clickNode(page, 'Button_menu');
        const label = async () => (await dump(page)).find((n) => n.name === 'Text_language') || {};
        assert.equal((await until(label, (n) => n.text, 'the language label')).text, 'English');
        let last = '';
        for (const step of ['Chinese', 'the next CJK language']) {
          await clickNode(page, 'Button_rate');
          const shown = await until(label, (n) => n.text !== last && cjk.test(n.text) &&
                                                  (n.width > 0) === comes,
                                    `${step} ${comes ? 'drawn' : 'blank'}`);
          last = shown.text;
          await page.waitForTimeout(500);
          assert.equal(asked, 2, `downloads of the font after ${step}`);
          if (!comes) assert.match(await page.textContent('#note'), /^Could not download cjk-font/);
        }
        await page.unroute('**/cjk-font.ttf');
      }
    });
    if (failures.length) console.log(logs.slice(-40).join('\n'));
    await context.close();

    // Pages the journey does not cover, each in a fresh profile.
    const fresh = async (options = {}) => {
      const context = await browser.newContext({ viewport: VIEW, locale: 'en-US', ...options });
      const other = await context.newPage();
      other.requested = [];
      other.on('request', (r) => other.requested.push(new URL(r.url()).pathname.slice(1)));
      return other;
    };

    await check('what the page cannot run on is a message, not a blank page', async () => {
      const cases = [
        { address: 'index.html?--level=999', wanted: /--level/ },
        { address: 'index.html?--frobnicate', wanted: /--frobnicate/ },
        { address: 'index.html?--headless', wanted: /not available in a browser/ },
        { address: 'index.html', missing: 'bubble.data', wanted: /bubble\.data/ },
        { address: 'index.html', missing: 'bubble.wasm', wanted: /bubble\.wasm/ },
        { address: 'index.html', missing: 'bubble.js', wanted: /bubble\.js/ },
      ];
      for (const c of cases) {
        if (c.missing) missing.add(c.missing);
        const other = await fresh();
        await other.goto(base + c.address);
        const text = await messageOf(other);
        missing.clear();
        assert.match(text, c.wanted, `${c.address} without ${c.missing}: ${text}`);
        await other.context().close();
      }
    });

    await check('a CJK font not downloaded is a note, and a Latin game plays on', async () => {
      missing.add('cjk-font.ttf');
      const other = await fresh();
      await other.goto(base + 'index.html');
      await waitForNode(other, 'Button_play', 60000);
      const said = await until(() => other.textContent('#note'), (t) => /cjk-font\.ttf/.test(t),
                               'a note naming the font');
      missing.clear();
      assert.equal(said, 'Could not download cjk-font.ttf (HTTP 404): Chinese, Japanese and ' +
                         'Korean texts cannot be shown.');
      assert.ok(await other.isVisible('#canvas'), 'the game stays on the page');
      assert.ok(!(await other.isVisible('#message')), 'no message over it');
      await clickNode(other, 'Button_play');
      await waitForNode(other, 'Label_left_bubble');
      // Nothing in English needs the font: it is not asked for again.
      assert.deepEqual(other.requested.filter((name) => name === 'cjk-font.ttf'), ['cjk-font.ttf']);
      await other.context().close();
    });

    await check('sound starts at the first key, click or finger, not before', async () => {
      // Read through the DevTools protocol: the page's own evaluate counts as a user gesture.
      const quietly = async (page, expression) => {
        const session = await page.context().newCDPSession(page);
        const answer = await session.send('Runtime.evaluate', { expression, returnByValue: true });
        await session.detach();
        return answer.result.value;
      };
      const state = (page) => quietly(page, `(() => {
        const audio = window.bubble.ready && Module.SDL2 && Module.SDL2.audioContext;
        return [navigator.userActivation.hasBeenActive, audio ? audio.state : 'no audio'];
      })()`);
      // A modifier key alone is no gesture to the browser: sound waits for the next key.
      const cases = [
        { name: 'a click', gesture: (page) => page.mouse.click(5, 5) },
        { name: 'a key', gesture: (page) => page.keyboard.press('KeyX') },
        { name: 'a key after Shift', gesture: async (page) => {
          await page.keyboard.press('Shift');
          await page.waitForTimeout(300);
          assert.deepEqual(await state(page), [false, 'suspended'], 'Shift alone');
          await page.keyboard.press('KeyX');
        } },
        { name: 'a finger', touch: true, gesture: (page) => page.touchscreen.tap(5, 5) },
      ];
      for (const { name, touch, gesture } of cases) {
        const other = await fresh(touch ? { hasTouch: true, isMobile: true } : {});
        await other.goto(base + 'index.html');
        await until(() => state(other), ([, s]) => s !== 'no audio', 'an audio context', 60000);
        await other.waitForTimeout(500);
        assert.deepEqual(await state(other), [false, 'suspended'], `before ${name}`);
        await gesture(other);
        await until(() => state(other), ([, s]) => s === 'running', `sound after ${name}`);
        await other.context().close();
      }
    });

    await check('a browser that refuses storage plays from memory and says so once', async () => {
      const other = await fresh();
      await other.addInitScript(() => {
        Object.defineProperty(window, 'indexedDB', { get() { throw new Error('denied'); } });
      });
      await other.goto(base + 'index.html');
      await waitForNode(other, 'Button_play', 60000);
      assert.match(await other.textContent('#note'), /progress will not be kept/);
      await clickNode(other, 'Button_play');
      await waitForNode(other, 'Label_left_bubble');
      await other.context().close();
    });

    await check('a save that cannot be read is kept aside and a fresh one started', async () => {
      const other = await fresh();
      await other.goto(base + 'index.html');
      await waitForNode(other, 'Button_play', 60000);
      // Damage the stored file the way a broken disk would, and keep it so.
      await other.evaluate(() => new Promise((resolve, reject) => {
        const path = '/save/bubble/bubble.sqlite';
        FS.writeFile(path, 'this is not a database'.repeat(200));
        FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
      }));
      await other.reload();
      await waitForNode(other, 'Button_play', 60000);
      await clickNode(other, 'Button_play');
      await waitForNode(other, 'Label_left_bubble');
      const names = await other.evaluate(() => FS.readdir('/save/bubble'));
      assert.ok(names.some((n) => /^bubble\.sqlite\.damaged-/.test(n)), names.join(' '));
      await other.context().close();
    });

    await check('the canvas follows the window and the pixel ratio; a finger plays', async () => {
      const other = await fresh({ deviceScaleFactor: 2, hasTouch: true, isMobile: true });
      await other.goto(base + 'index.html');
      const play = await waitForNode(other, 'Button_play', 60000);
      const size = () => other.evaluate(() => {
        const c = document.getElementById('canvas');
        return [c.width, c.height, innerWidth, innerHeight];
      });
      let [w, h, cssW, cssH] = await size();
      assert.deepEqual([w, h], [2 * cssW, 2 * cssH], 'drawn at the device pixel ratio');
      await other.setViewportSize({ width: 600, height: 700 });
      for (let i = 0; i < 30 && w !== 1200; i++) {
        await other.waitForTimeout(100);
        [w, h] = await size();
      }
      assert.deepEqual([w, h], [1200, 1400], 'the canvas follows the window');
      await other.setViewportSize(VIEW);
      await other.waitForTimeout(500);
      const at = onPage(play.x, play.y);
      await other.touchscreen.tap(at.x, at.y);
      await waitForNode(other, 'Label_left_bubble');
      await other.context().close();
    });

    await check('a hidden tab stands the game still until it is shown again', async () => {
      const other = await fresh();
      await other.goto(base + 'index.html');
      await waitForNode(other, 'Button_play', 60000);
      const setHidden = (hidden) => other.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        Object.defineProperty(document, 'visibilityState', { configurable: true,
                                                             get: () => (h ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      const moves = async () => {
        const before = await other.evaluate(() => window.bubble.dump());
        await other.waitForTimeout(1000);
        return before !== await other.evaluate(() => window.bubble.dump());
      };
      assert.ok(await moves(), 'the title moves while shown');
      await setHidden(true);
      await other.waitForTimeout(200);
      assert.ok(!(await moves()), 'nothing moves while hidden');
      await setHidden(false);
      assert.ok(await moves(), 'the title moves again once shown');
      await other.context().close();
    });

    await check('the language follows the browser, the CJK font first only for CJK', async () => {
      for (const [locale, cjk] of [['ja-JP', true], ['en-GB', false]]) {
        const other = await fresh({ locale });
        await other.goto(base + 'index.html');
        await waitForNode(other, 'Button_play', 60000);
        // Fetched before the game starts for a CJK language, after it for any other (the map
        // menu can change the language), and there in the game's files either way.
        const fetched = await other.evaluate(async () => {
          for (let i = 0; i < 100; i++) {
            try {
              const size = FS.stat('/res/common/font/1.ttf').size;
              const timing = performance.getEntriesByName(new URL('cjk-font.ttf', location).href)[0];
              return { size, before: timing.startTime < window.bubble.startedAt };
            } catch (e) {
              await new Promise((resolve) => setTimeout(resolve, 100));
            }
          }
          return null;
        });
        const fontSize = fs.statSync(path.join(root, 'cjk-font.ttf')).size;
        assert.deepEqual(fetched, { size: fontSize, before: cjk }, locale);
        // Level 1's first hint is a text in the player's language.
        await clickNode(other, 'Button_play');
        await waitForNode(other, 'Label_left_bubble');
        const hint = cjk ? /[\u3040-\u30ff\u4e00-\u9fff]/ : /Tap screen/;
        let texts = '';
        for (let i = 0; i < 50 && !hint.test(texts); i++) {
          await other.waitForTimeout(200);
          texts = (await dump(other)).map((n) => n.text || '').join(' ');
        }
        assert.match(texts, hint, locale);
        await other.context().close();
      }
    });
  } finally {
    await browser.close();
    server.close();
  }
  console.log('figures ' + JSON.stringify(figures));
  if (failures.length) {
    console.log(`${failures.length} failed: ${failures.join('; ')}`);
    process.exit(1);
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
