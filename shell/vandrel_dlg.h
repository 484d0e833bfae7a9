#pragma once

#include <windows.h>

#include <string>

#include "dialog.h"
#include "edit.h"
#include "resource.h"

// The main dialog: the input box for the players, the output box for the pairings, and
// the three command buttons.
class CVandrelDlg : public CDialog {
public:
    enum { IDD = IDD_VANDREL_DIALOG };

    explicit CVandrelDlg(CWnd* parent = nullptr);
    ~CVandrelDlg() override = default;

    // The UTF-8 text of the last generation that got past every check: what the output
    // box was filled with and what "Copy to clipboard" puts on the clipboard.
    const std::string& StoredPairingText() const { return m_pairingText; }

protected:
    const MessageMap* GetMessageMap() const override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool OnInitDialog() override;

private:
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    // The button commands, in dialog_commands.cpp.
    void OnGeneratePairings();
    void OnCopyToClipboard();
    void OnAbout();

    static const MessageMapEntry messageEntries[];
    static const MessageMap messageMap;

    // Loaded once, shared by the system; never released.
    HICON m_hIcon;
    CEdit m_inputBox;
    CEdit m_outputBox;
    std::string m_pairingText;
};
