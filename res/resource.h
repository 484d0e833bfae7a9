// Resource and control ids, shared by vandrel.rc and the program.
#pragma once

#define IDD_VANDREL_DIALOG 102
#define IDR_MAINFRAME 128

#define IDC_INPUT_BOX 1000
#define IDC_OUTPUT_BOX 1002
#define IDC_GENERATE 1004
#define IDC_COPY 1006
#define IDC_ABOUT 1007
