#pragma once

#include <string>
#include <string_view>

// Where a writer's bytes go: a file, the clipboard, a string for the page.
namespace vandrel::tourney {

class ByteSink {
public:
    virtual void Write(std::string_view bytes) = 0;

protected:
    ~ByteSink() = default;
};

class StringSink final : public ByteSink {
public:
    void Write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

}  // namespace vandrel::tourney
