// Dialog templates and ids of the framework tests.
#pragma once

// Templates: each places a small dialog with the same controls a different way.
#define IDD_TEST_PLAIN 201
#define IDD_TEST_OFFSET 202
#define IDD_TEST_HIDDEN 203
#define IDD_TEST_ABSALIGN 204
#define IDD_TEST_CENTERMOUSE 205
#define IDD_TEST_MISSING 299

#define IDC_TEST_MULTILINE 301
#define IDC_TEST_SINGLELINE 302
#define IDC_TEST_BUTTON 303
#define IDC_TEST_ABSENT 399
