// The page's first script: the first page is drawn from the HTML alone, and
// the view and the WebAssembly module are fetched once it has been painted,
// so that a person sees the fields (with "Loading…") without waiting for
// the module, and their first paint shares the network with nothing else.
// The module's files are then asked for all at once, not one import after
// another.
const kModules = ['main.js', 'kelmark-core.js', 'settings.js', 'messages.js', 'memory-map.js', 'form-contract.js'];

// Once the browser has reported the page's first paint (reported when the
// frame is on the screen, a moment after it is drawn). A page opened in a
// background tab paints nothing: there, and in a browser that reports no
// paint, the module is fetched at once; kMostWaitMs bounds the wait.
const kMostWaitMs = 3000;
function afterFirstPaint() {
  if (document.visibilityState !== 'visible' || typeof PerformanceObserver === 'undefined'
    || !PerformanceObserver.supportedEntryTypes?.includes('paint')) {
    return Promise.resolve();
  }
  return new Promise((resolve) => {
    const observer = new PerformanceObserver((list) => {
      if (list.getEntriesByName('first-contentful-paint').length === 0) return;
      observer.disconnect();
      resolve();
    });
    observer.observe({ type: 'paint', buffered: true });
    setTimeout(resolve, kMostWaitMs);
  });
}

await afterFirstPaint();
for (const name of kModules) {
  const link = document.createElement('link');
  link.rel = 'modulepreload';
  link.href = name;
  document.head.append(link);
}
const wasm = document.createElement('link');
wasm.rel = 'preload';
wasm.as = 'fetch';
wasm.type = 'application/wasm';
wasm.crossOrigin = 'anonymous';
wasm.href = 'kelmark-core.wasm';
document.head.append(wasm);
try {
  await import('./main.js');
} catch (error) {
  // A file of the page that did not arrive: said where "Loading…" was.
  const loading = document.getElementById('Loading');
  loading.textContent = `The page could not start: ${error.message ?? error}`;
  loading.classList.add('failed');
  throw error;
}
