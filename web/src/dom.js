// What the renderers share: finding the page's parts and making elements. Every text
// reaches the page through textContent or a text box's value, so that a name is never read
// as markup.

export const byId = (id) => document.getElementById(id);

export function cell(tag, text, className) {
    const element = document.createElement(tag);
    element.textContent = text;
    if (className) {
        element.className = className;
    }
    return element;
}

// Runs `run` as a named step of the browser's performance timeline, where the benchmarks
// (bench/web/) read where a draw's time goes.
export function timed(step, run) {
    const start = performance.now();
    try {
        return run();
    } finally {
        performance.measure(`vandrel ${step}`, {start});
    }
}

// Work the change does not wait for: done once the browser is idle. A draw of 1,000
// players otherwise spent most of its time on result groups, standings and lists below
// the fold.
export const whenIdle = (run) => (window.requestIdleCallback ? requestIdleCallback(run, {timeout: 1000}) : setTimeout(run, 50));

// `run` as a task for `part`: scheduling it twice before it runs runs it once. The part
// is marked busy until then, so that a screen reader waits for it. Out of view, it waits
// for the view when `costly()`.
export function deferred(part, run, costly) {
    let pending = false;
    let inView = false;
    const flush = () => {
        if (pending) {
            pending = false;
            part.removeAttribute('aria-busy');
            run();
        }
    };
    new IntersectionObserver((entries) => {
        inView = entries.at(-1).isIntersecting;
        if (inView) {
            flush();
        }
    }).observe(part);
    return () => {
        if (!pending) {
            pending = true;
            part.setAttribute('aria-busy', 'true');
            if (inView || part.hidden || !costly()) {
                whenIdle(flush);
            }
        }
    };
}
