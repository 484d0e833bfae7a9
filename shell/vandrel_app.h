#pragma once

#include "framework/app.h"

// The application: instance initialisation runs the main dialog and then ends the
// program.
class CVandrelApp : public CWinApp {
public:
    CVandrelApp() = default;
    ~CVandrelApp() override = default;

protected:
    const MessageMap* GetMessageMap() const override;

public:
    bool InitInstance() override;

private:
    static const MessageMapEntry messageEntries[];
    static const MessageMap messageMap;
};

extern CVandrelApp theApp;
