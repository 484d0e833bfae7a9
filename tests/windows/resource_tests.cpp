// The resources of the shipped Vandrel.exe, field by field where their values are fixed.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>

#include "main_dialog_styles.h"
#include "version.h"

namespace {

// Language part of every expected key and the only language Resource looks under. MAKELANGID puts
// the sublanguage above bit 10, so this is 1 << 10 | 0x09 = 0x0409, the number the version record
// test compares with.
const WORD kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// Vandrel.exe is built into the directory of the test executables.
std::wstring ProgramPath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring directory(path);
    // Keeps the last backslash, so the file name can be appended directly. With no backslash in
    // the path, npos + 1 wraps to 0 and the result is the bare file name.
    directory.resize(directory.find_last_of(L'\\') + 1);
    return directory + L"Vandrel.exe";
}

// Reads little-endian fields from a resource in order.
class Reader {
public:
    // The reader keeps only a view, so the resource bytes must stay mapped for as long as it is
    // used. Here they belong to module_, which stays loaded until the suite is torn down.
    explicit Reader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    WORD Word() { return Read<WORD>(); }
    DWORD Dword() { return Read<DWORD>(); }
    short Short() { return Read<short>(); }
    BYTE Byte() { return Read<BYTE>(); }

    std::wstring String() {
        std::wstring text;
        // Consumes the terminator as well, which leaves the position on the next field. Text with
        // no terminator ends in the exception from Read.
        for (wchar_t character = Read<wchar_t>(); character != L'\0'; character = Read<wchar_t>()) {
            text += character;
        }
        return text;
    }

    // A name-or-ordinal field: "" for none, "#n" for ordinal n, otherwise the name.
    std::wstring NameOrOrdinal() {
        const WORD first = Word();
        if (first == 0) return L"";
        if (first == 0xFFFF) return L"#" + std::to_wstring(Word());
        // The word just read was the first character of a name, so it is given back and String
        // reads the name from its start.
        position_ -= sizeof(WORD);
        return String();
    }

    // Rounds the position up to a multiple of 4, counted from the start of the resource: 78
    // becomes 80, and 80 stays 80.
    void AlignToDword() { position_ = (position_ + 3) & ~size_t{3}; }
    size_t Remaining() const { return bytes_.size() - position_; }

private:
    template <typename Value>
    Value Read() {
        // A field that does not fit throws before anything is copied. GoogleTest turns the
        // exception into a failure of the running test, so a truncated resource is reported and
        // not read beyond its end.
        if (Remaining() < sizeof(Value)) throw std::out_of_range("read past the resource's end");
        Value value;
        // Copied bytewise because a field can start at an address that is not aligned for its
        // type.
        std::memcpy(&value, bytes_.data() + position_, sizeof(Value));
        position_ += sizeof(Value);
        return value;
    }

    std::span<const std::byte> bytes_;
    size_t position_ = 0;
};

class ProgramResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Mapped as a data file, the program is not run and its imports are not resolved, yet the
        // resource functions accept the handle. It is loaded once for the whole suite.
        module_ = LoadLibraryExW(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    static void TearDownTestSuite() { FreeLibrary(module_); }

    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can use
    // module_ without checking it again.
    void SetUp() override { ASSERT_NE(module_, nullptr) << "cannot load Vandrel.exe"; }

    // The resource stored under U.S. English, or no bytes.
    static std::span<const std::byte> Resource(LPCWSTR type, WORD id) {
        HRSRC found = FindResourceExW(module_, type, MAKEINTRESOURCEW(id), kEnglishUs);
        // A missing resource becomes an empty span, so a Reader over it throws at its first field.
        if (found == nullptr) return {};
        // The pointer leads into the mapped module. There is nothing to free, and it is valid only
        // until TearDownTestSuite unloads the module.
        const auto* data =
            static_cast<const std::byte*>(LockResource(LoadResource(module_, found)));
        return {data, SizeofResource(module_, found)};
    }

    static HMODULE module_;
};

HMODULE ProgramResources::module_ = nullptr;

using ResourceKey = std::tuple<std::wstring, std::wstring, WORD>;

std::wstring ResourceName(LPCWSTR name) {
    // A numbered resource carries its number in the pointer value itself, which must not be
    // followed as a string. Number 102 becomes "#102", while a named resource keeps its name.
    return IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name))
                                : std::wstring(name);
}

std::set<ResourceKey> AllResources(HMODULE module) {
    struct Walk {
        HMODULE module;
        std::set<ResourceKey> found;
        std::wstring type;
        std::wstring name;
    } walk{module, {}, {}, {}};
    // The callbacks capture nothing, as the API takes plain function pointers, so each level gets
    // the address of walk through param. The enumeration finishes before the call returns, which
    // keeps that address of a local valid. The outer levels store the current type and name, and
    // the innermost one joins them with the language.
    EnumResourceTypesW(
        module,
        [](HMODULE module, LPWSTR type, LONG_PTR param) -> BOOL {
            auto& walk = *reinterpret_cast<Walk*>(param);
            walk.type = ResourceName(type);
            EnumResourceNamesW(
                module, type,
                [](HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param) -> BOOL {
                    auto& walk = *reinterpret_cast<Walk*>(param);
                    walk.name = ResourceName(name);
                    EnumResourceLanguagesW(
                        module, type, name,
                        [](HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param) -> BOOL {
                            auto& walk = *reinterpret_cast<Walk*>(param);
                            walk.found.emplace(walk.type, walk.name, language);
                            // TRUE asks for the next entry; FALSE would end this level of the
                            // enumeration early and leave the set incomplete.
                            return TRUE;
                        },
                        param);
                    return TRUE;
                },
                param);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&walk));
    return walk.found;
}

TEST_F(ProgramResources, AreExactlyTheDialogIconVersionAndManifestAllInUsEnglish) {
    // The type constants go through the same conversion as the enumerated types, so both sides
    // have the "#n" form.
    const auto typeName = [](LPCWSTR type) { return ResourceName(type); };
    const std::set<ResourceKey> expected{
        {typeName(RT_ICON), L"#1", kEnglishUs},     {typeName(RT_ICON), L"#2", kEnglishUs},
        {typeName(RT_DIALOG), L"#102", kEnglishUs}, {typeName(RT_GROUP_ICON), L"#128", kEnglishUs},
        {typeName(RT_VERSION), L"#1", kEnglishUs},  {typeName(RT_MANIFEST), L"#1", kEnglishUs},
    };
    // Comparing whole sets fails on an extra resource or language as well as on a missing one,
    // while the order of enumeration has no effect.
    EXPECT_EQ(AllResources(module_), expected);
}

TEST_F(ProgramResources, Dialog102IsTheMainDialogsExtendedTemplate) {
    // The reader knows nothing but its position, so the fields must be read in template order and
    // with their exact sizes. One wrong width would shift each later value.
    Reader template102(Resource(RT_DIALOG, 102));
    EXPECT_EQ(template102.Word(), 1) << "dlgVer";
    EXPECT_EQ(template102.Word(), 0xFFFF) << "signature";
    EXPECT_EQ(template102.Dword(), 0u) << "helpID";
    EXPECT_EQ(template102.Dword(), DWORD{WS_EX_APPWINDOW}) << "exStyle";
    EXPECT_EQ(template102.Dword(),
              DWORD{WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS})
        << "style";
    EXPECT_EQ(template102.Word(), 5) << "cDlgItems";
    for (short expected : {0, 0, 260, 260})
        EXPECT_EQ(template102.Short(), expected) << "x, y, cx, cy";
    EXPECT_EQ(template102.NameOrOrdinal(), L"") << "menu";
    EXPECT_EQ(template102.NameOrOrdinal(), L"") << "windowClass";
    EXPECT_EQ(template102.String(), L"Vandrel") << "title";
    // The font fields from here to the typeface are present only because the style above includes
    // DS_SETFONT.
    EXPECT_EQ(template102.Word(), 8) << "pointsize";
    EXPECT_EQ(template102.Word(), 0) << "weight";
    EXPECT_EQ(template102.Byte(), 0) << "italic";
    EXPECT_EQ(template102.Byte(), 1) << "charset";
    EXPECT_EQ(template102.String(), L"MS Shell Dlg") << "typeface";

    using vandrel::testing::kBoxStyle;
    using vandrel::testing::kButtonStyle;
    // Classes by the system's atoms: 0x80 button, 0x81 edit.
    struct Item {
        const wchar_t* windowClass;
        const wchar_t* title;
        DWORD id;
        DWORD style;
        short x, y, cx, cy;
    };
    // Rows must stand in template order, since the loop reads the items one after another.
    // Positions are in dialog units: both boxes end at 7 + 246 = 253 and About at 203 + 50 = 253,
    // which leaves 7 of the dialog's 260.
    const Item items[] = {
        {L"#129", L"", 1000, kBoxStyle, 7, 7, 246, 113},
        {L"#128", L"Generate pairings", 1004, kButtonStyle, 7, 239, 71, 14},
        {L"#129", L"", 1002, kBoxStyle, 7, 121, 246, 115},
        {L"#128", L"Copy to clipboard", 1006, kButtonStyle, 82, 239, 73, 14},
        {L"#128", L"About", 1007, kButtonStyle, 203, 239, 50, 14},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.id);
        // Each item starts on a 4-byte boundary, but the strings before it can end between two.
        // With the values above the header ends at byte 78, so the first item starts at 80.
        template102.AlignToDword();
        EXPECT_EQ(template102.Dword(), 0u) << "helpID";
        EXPECT_EQ(template102.Dword(), 0u) << "exStyle";
        EXPECT_EQ(template102.Dword(), item.style) << "style";
        for (short expected : {item.x, item.y, item.cx, item.cy}) {
            EXPECT_EQ(template102.Short(), expected) << "x, y, cx, cy";
        }
        EXPECT_EQ(template102.Dword(), item.id) << "id";
        EXPECT_EQ(template102.NameOrOrdinal(), item.windowClass) << "windowClass";
        EXPECT_EQ(template102.NameOrOrdinal(), item.title) << "title";
        EXPECT_EQ(template102.Word(), 0) << "extraCount";
    }
    // Anything left after the fifth item would mean that the template holds more than was
    // compared.
    EXPECT_EQ(template102.Remaining(), 0u);
}

TEST_F(ProgramResources, Icon128HoldsA32And16PixelImageAt24BitsPerPixel) {
    Reader group(Resource(RT_GROUP_ICON, 128));
    EXPECT_EQ(group.Word(), 0) << "idReserved";
    EXPECT_EQ(group.Word(), 1) << "idType";
    // Fatal on a mismatch, because the loop below reads exactly two directory entries, the
    // 32-pixel one first.
    ASSERT_EQ(group.Word(), 2) << "idCount";
    for (BYTE size : {32, 16}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(group.Byte(), size) << "bWidth";
        EXPECT_EQ(group.Byte(), size) << "bHeight";
        EXPECT_EQ(group.Byte(), 0) << "bColorCount";
        EXPECT_EQ(group.Byte(), 0) << "bReserved";
        EXPECT_EQ(group.Word(), 1) << "wPlanes";
        EXPECT_EQ(group.Word(), 24) << "wBitCount";
        const DWORD bytesInRes = group.Dword();
        // The directory names the RT_ICON resource that holds the image, so the test follows this
        // id and does not assume which image is #1.
        const WORD id = group.Word();

        // Colour rows of 3 bytes a pixel, then the 1-bit mask, each row padded to 4 bytes.
        const size_t colourRow = (size * 3u + 3) / 4 * 4;
        const size_t maskRow = (size + 31u) / 32 * 4;
        const std::span<const std::byte> image = Resource(RT_ICON, id);
        EXPECT_EQ(image.size(), bytesInRes);
        // For 32 pixels the rows take 96 and 4 bytes, so the image is 40 + 32 * 100 = 3240 bytes.
        // For 16 pixels they take 48 and 4, which gives 40 + 16 * 52 = 872.
        EXPECT_EQ(image.size(), sizeof(BITMAPINFOHEADER) + size * (colourRow + maskRow));
        BITMAPINFOHEADER header{};
        // Must come before the copy, which would otherwise read beyond an image shorter than the
        // header.
        ASSERT_GE(image.size(), sizeof(header));
        std::memcpy(&header, image.data(), sizeof(header));
        EXPECT_EQ(header.biSize, sizeof(header));
        EXPECT_EQ(header.biWidth, size);
        EXPECT_EQ(header.biHeight, 2 * size) << "colour and mask";
        EXPECT_EQ(header.biPlanes, 1);
        EXPECT_EQ(header.biBitCount, 24);
        EXPECT_EQ(header.biCompression, DWORD{BI_RGB});
    }
    EXPECT_EQ(group.Remaining(), 0u);
}

TEST_F(ProgramResources, VersionRecordHoldsTheProjectVersionInUsEnglishAndCodePage1252) {
    const std::wstring path = ProgramPath();
    // The string serves as a plain byte buffer. A size of 0 means that the query failed, and the
    // next assertion catches it.
    std::string block(GetFileVersionInfoSizeW(path.c_str(), nullptr), '\0');
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(
        GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()));

    // VerQueryValueW returns pointers into block, so this one and those queried below are valid
    // only while block lives unchanged.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each DWORD packs two 16-bit numbers, the more significant one in the high half: 1 and 2
    // would give 0x00010002.
    const DWORD versionMs = DWORD{VANDREL_VERSION_MAJOR} << 16 | VANDREL_VERSION_MINOR;
    const DWORD versionLs = DWORD{VANDREL_VERSION_PATCH} << 16 | VANDREL_VERSION_TWEAK;
    EXPECT_EQ(fixed->dwFileVersionMS, versionMs);
    EXPECT_EQ(fixed->dwFileVersionLS, versionLs);
    EXPECT_EQ(fixed->dwProductVersionMS, versionMs);
    EXPECT_EQ(fixed->dwProductVersionLS, versionLs);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // One language and code page pair is two WORDs, hence 4 bytes; a second translation would make
    // it 8.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 1252);

    // The empty wide literal in front joins with the version text and makes the whole literal
    // wide.
    const std::pair<const wchar_t*, const wchar_t*> fields[] = {
        {L"FileVersion", L"" VANDREL_VERSION_TEXT},
        {L"ProductVersion", L"" VANDREL_VERSION_TEXT},
        {L"InternalName", L"Vandrel.exe"},
        {L"OriginalFilename", L"Vandrel.exe"},
        {L"CompanyName", L""},
        {L"FileDescription", L""},
        {L"LegalCopyright", L""},
        {L"ProductName", L""},
    };
    for (const auto& [name, expected] : fields) {
        // The table's name is the translation checked above in hexadecimal: 0409 for the language
        // and 04E4 for 1252.
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904E4\\") + name;
        wchar_t* value = nullptr;
        ASSERT_TRUE(
            VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length))
            << "no " << name;
        EXPECT_EQ(std::wstring(value), expected) << name;
    }
}

TEST_F(ProgramResources, ManifestIsAnEmptyAssemblyOfManifestVersion1) {
    const std::span<const std::byte> bytes = Resource(RT_MANIFEST, 1);
    const std::string manifest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The space after the name keeps the search from stopping at an element whose name merely
    // begins the same way, such as assemblyIdentity.
    const size_t open = manifest.find("<assembly ");
    ASSERT_NE(open, std::string::npos);
    const size_t openEnd = manifest.find('>', open);
    const std::string openTag = manifest.substr(open, openEnd - open);
    EXPECT_NE(openTag.find("manifestVersion=\"1.0\""), std::string::npos) << openTag;
    const size_t close = manifest.find("</assembly>", openEnd);
    ASSERT_NE(close, std::string::npos);
    // Only blanks and line breaks may stand between the two tags; for these, and for no text at
    // all, find_first_not_of returns npos.
    EXPECT_EQ(manifest.substr(openEnd + 1, close - openEnd - 1).find_first_not_of(" \t\r\n"),
              std::string::npos)
        << "the assembly has content: " << manifest;
}

}  // namespace
