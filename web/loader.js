// Loads the game into the page: checks what the browser can do, downloads the code and the
// resource packages with a bar (their sizes are written into the page by the build), keeps the
// save folder in the browser's storage and starts the game with the address's options.
'use strict';
(function () {
  const files = window.bubbleFiles;
  const SAVE = '/save';
  const $ = (id) => document.getElementById(id);
  const output = [];
  let cjkFontFirst = null;  // the CJK font's bytes when the bar downloaded it

  function showMessage(text) {
    $('loading').style.display = 'none';
    $('canvas').style.visibility = 'hidden';
    $('message').textContent = text;
    $('message').style.display = 'block';
  }
  // A line at the foot of the page for a few seconds, over the game, which plays on.
  function note(text) {
    const box = $('note');
    if ([...box.children].some((line) => line.textContent === text)) return;
    const line = document.createElement('div');
    line.textContent = text;
    box.appendChild(line);
    setTimeout(() => line.remove(), 8000);
  }

  // "?--lang=ja&--level=3" (or "?--lang ja") is the command line --lang ja --level 3.
  function commandLine() {
    const query = location.search.replace(/^\?/, '');
    if (!query) return [];
    const args = [];
    for (const part of query.split(/[&+]/)) {
      const word = decodeURIComponent(part);
      if (!word) continue;
      const eq = word.indexOf('=');
      if (word.startsWith('--') && eq > 0) args.push(word.slice(0, eq), word.slice(eq + 1));
      else args.push(word);
    }
    return args;
  }

  // The language the game will play in: --lang when given, else the browser's.
  function needsCjkFont(args) {
    const at = args.indexOf('--lang');
    const lang = (at >= 0 && args[at + 1]) || navigator.language || 'en';
    return /^(zh|ja|ko)\b/i.test(lang);
  }

  function hasWebGl() {
    try {
      const canvas = document.createElement('canvas');
      return !!(window.WebGLRenderingContext &&
                (canvas.getContext('webgl') || canvas.getContext('experimental-webgl')));
    } catch (e) {
      return false;
    }
  }

  // Every file with the bar moving over the sum of their sizes.
  async function download(list) {
    const total = list.reduce((sum, file) => sum + file.size, 0);
    const done = new Map();
    const bar = $('bar').firstElementChild;
    const update = () => {
      let got = 0;
      for (const n of done.values()) got += n;
      bar.style.width = (100 * Math.min(1, got / total)).toFixed(1) + '%';
      $('status').textContent = 'Loading… ' + (got / 1048576).toFixed(1) + ' of ' +
          (total / 1048576).toFixed(1) + ' MB';
    };
    const one = async (file) => {
      let response;
      try {
        response = await fetch(file.name);
      } catch (e) {
        throw new Error('Could not download ' + file.name + ' (' + e.message + ').');
      }
      if (!response.ok)
        throw new Error('Could not download ' + file.name + ' (HTTP ' + response.status + ').');
      const reader = response.body.getReader();
      const parts = [];
      let got = 0;
      for (;;) {
        let chunk;
        try {
          chunk = await reader.read();
        } catch (e) {
          throw new Error('Could not download ' + file.name + ' (' + e.message + ').');
        }
        if (chunk.done) break;
        parts.push(chunk.value);
        got += chunk.value.length;
        done.set(file.name, got);
        update();
      }
      const bytes = new Uint8Array(got);
      let at = 0;
      for (const part of parts) { bytes.set(part, at); at += part.length; }
      return bytes.buffer;
    };
    update();
    const buffers = await Promise.all(list.map(one));
    return new Map(list.map((file, i) => [file.name, buffers[i]]));
  }

  function addScript(src, text) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = text === undefined ? src :
          URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));
      script.onload = resolve;
      script.onerror = () => reject(new Error('Could not download ' + src + '.'));
      document.body.appendChild(script);
    });
  }

  // The save folder in IndexedDB; when the browser refuses storage the game plays on from
  // memory and the page says once that progress cannot be kept.
  const storage = { kept: false, syncing: false, again: false, noted: false };
  function noteOnce(text) {
    if (storage.noted) return;
    storage.noted = true;
    note(text);
  }
  const cannotKeep = 'This browser window does not let the game store anything: you can play, ' +
      'but your progress will not be kept.';
  function mountSave() {
    FS.mkdir(SAVE);
    ENV.XDG_DATA_HOME = SAVE;
    let idb = null;
    try { idb = window.indexedDB; } catch (e) { idb = null; }
    if (!idb) { noteOnce(cannotKeep); return; }
    FS.mount(IDBFS, {}, SAVE);
    addRunDependency('save');
    FS.syncfs(true, (error) => {
      if (error) {
        console.warn('bubble: the browser refused its storage:', error);
        FS.unmount(SAVE);
        noteOnce(cannotKeep);
      } else {
        storage.kept = true;
      }
      removeRunDependency('save');
    });
  }
  function syncSave() {
    if (!storage.kept) return;
    if (storage.syncing) { storage.again = true; return; }
    storage.syncing = true;
    FS.syncfs(false, (error) => {
      storage.syncing = false;
      if (error) {
        console.warn('bubble: the save could not be stored:', error);
        noteOnce('The browser refused to store your progress (is its storage full?).');
      }
      if (storage.again) { storage.again = false; syncSave(); }
    });
  }

  // The CJK font, fetched apart from the resources. Written once the game runs, the texts
  // that waited for it (a language chosen in the game) show.
  const cjkFont = { here: false, fetching: false, retried: false, failure: '' };
  function writeCjkFont(buffer) {
    const path = files.cjkFont.path;
    FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    FS.writeFile(path, new Uint8Array(buffer));
    cjkFont.here = true;
    if (window.bubble.ready && Module._engine_is_running()) Module._engine_font_arrived();
  }
  // After the start: when it cannot be downloaded the page says so and the game plays on.
  function fetchCjkFont() {
    const name = files.cjkFont.name;
    cjkFont.fetching = true;
    fetch(name)
        .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error('HTTP ' + r.status))))
        .then(writeCjkFont)
        .catch((e) => {
          console.warn('bubble: ' + name + ' not loaded: ' + e.message);
          cjkFont.failure = 'Could not download ' + name + ' (' + e.message + '): Chinese, ' +
              'Japanese and Korean texts cannot be shown.';
          note(cjkFont.failure);
        })
        .finally(() => { cjkFont.fetching = false; });
  }
  // A text asked for a font the game's files lack, which can only be the CJK font: a download
  // that failed is tried once more, and after that the page says again why the text is blank.
  function fontMissing() {
    if (cjkFont.here || cjkFont.fetching || !cjkFont.failure) return;
    if (cjkFont.retried) {
      note(cjkFont.failure);
    } else {
      cjkFont.retried = true;
      fetchCjkFont();
    }
  }

  // Links of the resource folder (one font under several names) are made here, not shipped.
  function makeLinks() {
    for (const [path, target] of files.links) {
      const dir = path.slice(0, path.lastIndexOf('/'));
      FS.mkdirTree(dir);
      FS.symlink(target, path);
    }
    if (cjkFontFirst) writeCjkFont(cjkFontFirst);
  }

  function start(args) {
    $('loading').style.display = 'none';
    const canvas = $('canvas');
    canvas.style.visibility = 'visible';
    try {
      Module.callMain(args);
    } catch (e) {
      output.push(String(e));
    }
    if (!Module._engine_is_running()) {
      showMessage(output.join('\n') || 'The game did not start.');
      return;
    }
    canvas.focus();
    window.bubble.startedAt = performance.now();
    window.bubble.ready = true;
    // Any other language may be chosen in the game: its font follows once the game runs.
    if (!cjkFontFirst) fetchCjkFont();
  }

  async function main() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      showMessage('This browser cannot run the game: it has no WebAssembly. ' +
                  'A current Firefox, Chrome, Edge or Safari can.');
      return;
    }
    if (!hasWebGl()) {
      showMessage('This browser cannot draw the game: WebGL is turned off or missing. ' +
                  'Turn on hardware acceleration or try another browser.');
      return;
    }
    const args = commandLine();
    const first = needsCjkFont(args) ? [files.cjkFont] : [];
    const buffers = await download([files.wasm, ...files.packages, ...first]);
    cjkFontFirst = buffers.get(files.cjkFont.name) || null;
    window.Module = {
      canvas: $('canvas'),
      print: (text) => { output.push(text); console.log(text); },
      printErr: (text) => { output.push(text); console.warn(text); },
      preRun: [mountSave, makeLinks],
      getPreloadedPackage: (name) => buffers.get(name),
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(buffers.get(files.wasm.name), imports)
            .then((result) => receive(result.instance))
            .catch((e) => showMessage('The game could not start: ' + e.message));
        return {};
      },
      onRuntimeInitialized: () => start(args),
      onSaved: syncSave,
      onFontMissing: fontMissing,
      onAbort: (what) => showMessage('The game stopped: ' + what),
    };
    for (const p of files.packages) await addScript(p.loader);
    await addScript(files.js.name);
  }

  window.bubble = {
    ready: false,
    // The running scene's tree, as --dump writes it ('' until the game runs).
    dump: () => (window.bubble.ready ? Module.UTF8ToString(Module._engine_dump_scene()) : ''),
  };
  // Browsers let sound start only at a user's gesture. SDL resumes its audio at the first key,
  // mouse button or touch only, which may be no gesture to the browser (a modifier key; a
  // finger counts when it lifts): every gesture resumes it while it is suspended.
  const resumeSound = () => {
    const audio = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
  };
  for (const gesture of ['keydown', 'mousedown', 'pointerup', 'touchend'])
    window.addEventListener(gesture, resumeSound, true);
  window.addEventListener('pagehide', syncSave);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') syncSave();
  });
  main().catch((e) => showMessage(e.message));
})();
