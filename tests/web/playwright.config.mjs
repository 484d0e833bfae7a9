// The page's browser tests: Debian's Chromium driven by Playwright, the page opened from
// disk (file://), as an organiser opens it. Run by `make test-web`.
import {defineConfig} from '@playwright/test';

import {launchOptions} from './vandrel.mjs';

export default defineConfig({
    testDir: '.',
    testMatch: '*.test.mjs',
    // Traces and failure snapshots go to the build tree, never into the sources.
    outputDir: '../../build/web-tests',
    forbidOnly: true,
    retries: 0,
    workers: 2,
    reporter: [['list']],
    timeout: 60_000,
    expect: {timeout: 15_000},
    use: {
        browserName: 'chromium',
        headless: true,
        launchOptions,
    },
});
