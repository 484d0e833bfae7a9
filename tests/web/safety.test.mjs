// The page is safe by construction: names are text, never markup; its policy lets no
// request leave the page and no inline script run; it works opened from disk.
import {expect, test} from '@playwright/test';

import {cliSays, generate, openPage, pageDir, runCli} from './vandrel.mjs';

const MARKUP_NAMES = [
    '<img src=x onerror=alert(1)>',
    '<script>alert(2)</script>*',
    '<b>Bold</b>',
    '&amp; &lt;',
    '"><svg onload=alert(3)>*',
];

// Fails the test on any dialog, page error or console error.
function watchForTrouble(page) {
    const trouble = [];
    page.on('dialog', (dialog) => {
        trouble.push(`dialog: ${dialog.message()}`);
        dialog.dismiss();
    });
    page.on('pageerror', (error) => trouble.push(`page error: ${error.message}`));
    page.on('console', (message) => {
        if (message.type() === 'error') {
            trouble.push(`console: ${message.text()}`);
        }
    });
    return trouble;
}

test('markup in names is shown as text, in the pairings and in the duplicate report', async ({page}) => {
    const trouble = watchForTrouble(page);
    const ui = await openPage(page);
    const elements = await page.locator('*').count();

    const roster = MARKUP_NAMES.join('\n');
    await generate(ui, roster, 3);
    await expect(ui.pairings).toHaveValue(runCli(roster, 3).stdout);
    const pairings = await ui.pairings.inputValue();
    for (const name of MARKUP_NAMES) {
        expect(pairings).toContain(name.replace(/\*$/, ''));
    }
    await expect(ui.seedUsed).toContainText('Round 1, seed 3.');

    const duplicates = `${roster}\n${MARKUP_NAMES[0]}*`;
    await generate(ui, duplicates);
    await expect(ui.message).toContainText(MARKUP_NAMES[0]);
    expect((await ui.message.textContent()).replace(/ +\n/g, '\n')).toBe(cliSays(runCli(duplicates, 0).stderr));

    // Only the lists that show rounds, results and standings grew, by the page's own elements,
    // and every name stands in them as text.
    const grown = {
        '#rounds': ['BUTTON', 'H3', 'LI', 'OL', 'SPAN'],
        '#results': ['DIV', 'INPUT', 'LABEL', 'LI', 'SPAN'],
        '#results-round': ['OPTION'],
        '#standings tbody': ['INPUT', 'TD', 'TH', 'TR'],
        '#player-names': ['OPTION'],
    };
    const outside = Object.keys(grown).map((list) => `:not(${list} *)`).join('');
    expect(await page.locator(`*${outside}`).count()).toBe(elements);
    for (const [list, expected] of Object.entries(grown)) {
        const tags = await page.locator(`${list} *`).evaluateAll((found) => [...new Set(found.map((e) => e.tagName))].sort());
        expect(tags).toEqual(expected);
    }
    for (const name of MARKUP_NAMES) {
        for (const list of ['#rounds', '#standings tbody']) {
            await expect(page.locator(list)).toContainText(name.replace(/\*$/, ''));
        }
    }
    expect(await page.locator('img, svg, b').count()).toBe(0);
    expect(trouble).toEqual([]);
});

test('opened from disk, the page asks for nothing but its own files', async ({page, context}) => {
    const trouble = watchForTrouble(page);
    const requests = [];
    context.on('request', (request) => requests.push(request.url()));
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);

    const ui = await openPage(page);
    expect(page.url()).toMatch(/^file:\/\//);
    await generate(ui, 'Anna\nBob*\nCleo', '');
    await expect(ui.seedUsed).toContainText('Round 1, seed ');
    await ui.copy.click();
    await expect(ui.message).toHaveText(/^Copied/);

    const pageFiles = new URL(`file://${pageDir}/`).href;
    expect(requests.length).toBeGreaterThan(0);
    for (const url of requests) {
        expect(url.startsWith(pageFiles), url).toBe(true);
    }
    expect(trouble).toEqual([]);
});

// Each attempt runs in the page, as a script that got in would; the policy must refuse it
// before anything leaves: Chromium reports a blocked request as one that failed without
// a response.
const attempts = [
    {
        name: 'a fetch',
        directive: 'connect-src',
        run: () => fetch('http://127.0.0.1:9/').catch(() => {}),
    },
    {
        name: 'an image',
        directive: 'img-src',
        run: () => {
            const image = new Image();
            image.src = 'http://127.0.0.1:9/x.png';
            document.body.append(image);
        },
    },
    {
        name: 'an inline script',
        directive: 'script-src-elem',
        run: () => {
            const script = document.createElement('script');
            script.textContent = 'window.inlineRan = true;';
            document.body.append(script);
        },
    },
    {
        name: 'a style sheet from elsewhere',
        directive: 'style-src-elem',
        run: () => {
            const link = document.createElement('link');
            link.rel = 'stylesheet';
            link.href = 'http://127.0.0.1:9/x.css';
            document.head.append(link);
        },
    },
];

// Records the directive of every policy violation in window.violations, from the start.
function recordViolations() {
    window.violations = [];
    document.addEventListener('securitypolicyviolation', (event) => window.violations.push(event.effectiveDirective));
}

for (const attempt of attempts) {
    test(`the page's policy refuses ${attempt.name}`, async ({page, context}) => {
        const responses = [];
        const failures = [];
        await page.addInitScript(recordViolations);
        await openPage(page);
        expect(await page.evaluate(() => window.violations)).toEqual([]);
        context.on('response', (response) => responses.push(response.url()));
        context.on('requestfailed', (request) => failures.push(request.failure().errorText));

        await page.evaluate(attempt.run);
        await expect.poll(() => page.evaluate(() => window.violations)).toEqual([attempt.directive]);
        for (const failure of failures) {
            expect(failure).toBe('csp');
        }
        expect(responses).toEqual([]);
        expect(await page.evaluate(() => window.inlineRan)).toBeUndefined();
    });
}
