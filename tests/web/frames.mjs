// Frame timings from the page itself: the intervals between the browser's
// animation frames (requestAnimationFrame) over a stretch, started before
// what is timed (a tap) so that its first frames count.
//
//   const timing = recordFrames(page, 1500);  // then tap
//   const times = await timing;               // ms between frames
//   console.log(frameSummary(times));
export function recordFrames(page, ms) {
  return page.evaluate((ms) => new Promise((done) => {
    const requestAnimationFrame = window.qdPlainAnimationFrame || window.requestAnimationFrame;
    const times = [];
    let last = -1;
    const end = performance.now() + ms;
    function frame(now) {
      if (last >= 0) times.push(now - last);
      last = now;
      if (now < end) requestAnimationFrame(frame); else done(times);
    }
    requestAnimationFrame(frame);
  }), ms);
}

// Frames per second on average, the median, 95th percentile and slowest interval.
export function frameSummary(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const n = sorted.length;
  const mean = sorted.reduce((a, b) => a + b, 0) / Math.max(1, n);
  return {
    frames: n, fps: n ? 1000 / mean : 0, median: n ? sorted[n >> 1] : 0,
    p95: n ? sorted[Math.floor(n * 0.95)] : 0, slowest: n ? sorted[n - 1] : 0,
  };
}

export function describeFrames(s) {
  return `${s.frames} frames, ${s.fps.toFixed(1)} frames/s on average, median ${s.median.toFixed(1)} ms, ` +
         `95th percentile ${s.p95.toFixed(1)} ms, slowest ${s.slowest.toFixed(1)} ms`;
}

// The time the page's own animation-frame callbacks take (the game's frame:
// its step, drawing and the canvas update), in ms per callback. Installed
// before the page loads; taken (and cleared) by takeCallbackTimes.
export function timeCallbacks(page) {
  return page.addInitScript(() => {
    const plain = window.requestAnimationFrame.bind(window);
    window.qdPlainAnimationFrame = plain;
    window.qdCallbackMs = [];
    window.requestAnimationFrame = (callback) => plain((now) => {
      const start = performance.now();
      try { callback(now); } finally { window.qdCallbackMs.push(performance.now() - start); }
    });
  });
}
export function takeCallbackTimes(page) {
  return page.evaluate(() => { const t = window.qdCallbackMs || []; window.qdCallbackMs = []; return t; });
}

// The median, 95th percentile and slowest of a list of durations (ms).
export function describeDurations(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const n = sorted.length;
  if (!n) return 'none';
  const mean = sorted.reduce((a, b) => a + b, 0) / n;
  return `${n} frames, mean ${mean.toFixed(1)} ms, median ${sorted[n >> 1].toFixed(1)} ms, ` +
         `95th percentile ${sorted[Math.floor(n * 0.95)].toFixed(1)} ms, slowest ${sorted[n - 1].toFixed(1)} ms`;
}
