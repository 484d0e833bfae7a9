#include "vandrel_dlg.h"

void CVandrelDlg::OnGeneratePairings() {}

void CVandrelDlg::OnCopyToClipboard() {}

void CVandrelDlg::OnAbout() {}
