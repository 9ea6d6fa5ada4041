// catgen: turns a catalogue table into C++.
//
// A table is UTF-8, tab-separated: the header line
// "section<TAB>key<TAB>routine<TAB>default", then one row per entry in
// catalogue order. Two outputs can be made from it:
//   catgen catalogue  the catalogue class (nested section records, defaults,
//                     the exchange walk);
//   catgen records    the class library's message records built from the
//                     same defaults.
// Everything written is ASCII: bytes above 0x7F and "\" become octal escapes.
// Each text is written in UTF-8 and in CP932; the program picks one at run time.
// Any fault in the table is reported with its line and fails the build.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <iostream>
#include <iterator>
#include <locale>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

constexpr std::size_t KeyField = 17;      // keys reach the profile functions left-justified in 17
constexpr std::size_t MaxTextBytes = 255; // what the entry reader can bring back

struct TEntry
{
    std::string Section;
    std::string Key;
    bool Integer = false;
    std::string Utf8;
    std::string Cp932;
    std::int32_t Number = 0;
    int Line = 0;
};

struct TSection
{
    std::string Name;
    std::vector<TEntry> Entries;
};

struct TExpectedSection
{
    std::string Name;
    std::size_t Count = 0;
};

struct TOptions
{
    std::string Mode;
    std::string Table;
    std::string ClassName;
    std::string CatalogueName;
    std::string Header;
    std::string Source;
    std::string Namespace;
    bool HaveSections = false;
    std::vector<TExpectedSection> Sections;
    long Entries = -1;
    long Integers = -1;
    bool ConstructorDefaults = false;
    bool ResourceTable = false;
};

class TErrors
{
public:
    explicit TErrors(std::string table) : table_(std::move(table)) {}
    void At(int line, const std::string& message)
    {
        std::cerr << table_ << ":" << line << ": " << message << "\n";
        ++count_;
    }
    void General(const std::string& message)
    {
        std::cerr << table_ << ": " << message << "\n";
        ++count_;
    }
    int Count() const { return count_; }

private:
    std::string table_;
    int count_ = 0;
};

std::string BaseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool ValidUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t len = 0;
        std::uint32_t cp = 0;
        if (b < 0x80)
        {
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF)
        {
            len = 2;
            cp = b & 0x1Fu;
        }
        else if (b >= 0xE0 && b <= 0xEF)
        {
            len = 3;
            cp = b & 0x0Fu;
        }
        else if (b >= 0xF0 && b <= 0xF4)
        {
            len = 4;
            cp = b & 0x07u;
        }
        else
            return false;
        if (i + len > text.size())
            return false;
        for (std::size_t k = 1; k < len; ++k)
        {
            const auto t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0u) != 0x80u)
                return false;
            cp = (cp << 6) | (t & 0x3Fu);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// One iconv conversion of a whole text; false when any of it does not convert.
bool Convert(const char* to, const char* from, const std::string& text, std::string& out)
{
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
    {
        std::cerr << "catgen: iconv cannot convert " << from << " to " << to << "\n";
        std::exit(2);
    }
    std::string in = text;
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    std::string buffer(in.size() * 4 + 16, '\0');
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    const bool ok = rc != static_cast<std::size_t>(-1) && inLeft == 0 &&
                    iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok)
        return false;
    out.assign(buffer.data(), buffer.size() - outLeft);
    return true;
}

// The text in CP932, or false when a character has no counterpart there.
// iconv maps a few characters one way only ("¥" to "\", "〜" to "～"); such a
// stand-in would show another character than the UTF-8 text, so the CP932
// text must convert back to the same UTF-8.
bool ToCp932(const std::string& utf8, std::string& out)
{
    std::string back;
    if (Convert("CP932", "UTF-8", utf8, out) && Convert("UTF-8", "CP932", out, back) && back == utf8)
        return true;
    out.clear();
    return false;
}

const std::set<std::string>& Keywords()
{
    static const std::set<std::string> words = {
        "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
        "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept",
        "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
        "co_return", "co_yield", "decltype", "default", "delete", "do", "double",
        "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
        "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new",
        "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private",
        "protected", "public", "register", "reinterpret_cast", "requires", "return", "short",
        "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch",
        "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid",
        "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t",
        "while", "xor", "xor_eq",
        // Macros of the C library and of our own headers would replace a member name.
        "NULL", "EOF", "BUFSIZ", "errno", "assert", "stdin", "stdout", "stderr", "offsetof",
        "unix", "linux", "major", "minor", "RUNTIME_ASSERT"};
    return words;
}

// Empty when the name can be a C++ member; else why not.
std::string IdentifierFault(const std::string& name)
{
    if (name.empty())
        return "is empty";
    for (const char c : name)
    {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_';
        if (!ok)
            return "holds a character other than letters, digits and _";
    }
    if (name[0] >= '0' && name[0] <= '9')
        return "begins with a digit";
    if (Keywords().count(name))
        return "is a C++ keyword or a macro name";
    if (name.find("__") != std::string::npos ||
        (name[0] == '_' && name.size() > 1 && name[1] >= 'A' && name[1] <= 'Z'))
        return "is a name reserved to the compiler";
    return {};
}

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

// The table's own escapes: \x09 \x0A \x0D \x5C; any other \x with two hex
// digits is a fault; every other backslash is a backslash.
bool Unescape(const std::string& cell, std::string& out, std::string& fault)
{
    out.clear();
    for (std::size_t i = 0; i < cell.size(); ++i)
    {
        if (cell[i] == '\\' && i + 3 < cell.size() && cell[i + 1] == 'x' && IsHex(cell[i + 2]) &&
            IsHex(cell[i + 3]))
        {
            const int value = HexValue(cell[i + 2]) * 16 + HexValue(cell[i + 3]);
            if (value != 0x09 && value != 0x0A && value != 0x0D && value != 0x5C)
            {
                fault = "the escape " + cell.substr(i, 4) +
                        " is none of \\x09, \\x0A, \\x0D, \\x5C";
                return false;
            }
            out += static_cast<char>(value);
            i += 3;
            continue;
        }
        out += cell[i];
    }
    return true;
}

bool ParseInt32(const std::string& text, std::int32_t& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
    {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return false;
    std::int64_t v = 0;
    for (; i < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL || v < -2147483648LL)
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;)
    {
        const auto tab = line.find('\t', start);
        if (tab == std::string::npos)
        {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<TSection> ReadTable(const TOptions& options, TErrors& errors)
{
    std::ifstream in(options.Table, std::ios::binary);
    if (!in)
    {
        errors.General("cannot be read");
        return {};
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!ValidUtf8(bytes))
    {
        errors.General("is not valid UTF-8");
        return {};
    }

    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size())
    {
        auto lf = bytes.find('\n', start);
        if (lf == std::string::npos)
            lf = bytes.size();
        lines.push_back(bytes.substr(start, lf - start));
        start = lf + 1;
    }
    if (lines.empty() || lines[0] != "section\tkey\troutine\tdefault")
    {
        errors.At(1, "the header line must be section<TAB>key<TAB>routine<TAB>default");
        return {};
    }

    std::vector<TSection> sections;
    std::map<std::string, int> sectionLines; // lower-case name -> first line
    std::map<std::string, int> keyLines;     // lower-case key of the current section -> line
    for (std::size_t n = 1; n < lines.size(); ++n)
    {
        const int lineNo = static_cast<int>(n + 1);
        const std::string& line = lines[n];
        if (line.find('\r') != std::string::npos)
        {
            errors.At(lineNo, "holds a raw CR (write \\x0D)");
            continue;
        }
        const auto cells = SplitTabs(line);
        if (cells.size() != 4)
        {
            errors.At(lineNo, "has " + std::to_string(cells.size()) + " cells, not 4");
            continue;
        }
        TEntry entry;
        entry.Section = cells[0];
        entry.Key = cells[1];
        entry.Line = lineNo;

        if (const auto fault = IdentifierFault(entry.Section); !fault.empty())
            errors.At(lineNo, "section name \"" + entry.Section + "\" " + fault);
        if (const auto fault = IdentifierFault(entry.Key); !fault.empty())
            errors.At(lineNo, "key \"" + entry.Key + "\" " + fault);
        if (entry.Key == "_" + entry.Section)
            errors.At(lineNo, "key \"" + entry.Key + "\" is the name of its section record");

        if (cells[2] == "string")
            entry.Integer = false;
        else if (cells[2] == "integer")
            entry.Integer = true;
        else
        {
            errors.At(lineNo, "routine \"" + cells[2] + "\" is neither string nor integer");
            continue;
        }
        if (entry.Integer != EndsWith(entry.Key, "_int"))
            errors.At(lineNo, entry.Integer ? "an integer entry's key must end in _int"
                                            : "a key ending in _int must be an integer entry");

        if (entry.Integer)
        {
            if (!ParseInt32(cells[3], entry.Number))
                errors.At(lineNo, "integer default \"" + cells[3] + "\" is not a 32-bit decimal number");
        }
        else
        {
            std::string fault;
            if (!Unescape(cells[3], entry.Utf8, fault))
                errors.At(lineNo, fault);
            else if (!ToCp932(entry.Utf8, entry.Cp932))
                errors.At(lineNo, "default does not encode in CP932");
            else if (entry.Cp932.size() > MaxTextBytes)
                errors.At(lineNo, "default has " + std::to_string(entry.Cp932.size()) +
                                      " bytes in CP932, more than 255");
        }

        const std::string lowerSection = Lower(entry.Section);
        if (sections.empty() || sections.back().Name != entry.Section)
        {
            if (auto it = sectionLines.find(lowerSection); it != sectionLines.end())
                errors.At(lineNo, "section \"" + entry.Section + "\" repeats the section of line " +
                                      std::to_string(it->second) + " (sections are unique ignoring case and hold their entries together)");
            else
                sectionLines[lowerSection] = lineNo;
            sections.push_back(TSection{entry.Section, {}});
            keyLines.clear();
        }
        const std::string lowerKey = Lower(entry.Key);
        if (auto it = keyLines.find(lowerKey); it != keyLines.end())
            errors.At(lineNo, "key \"" + entry.Key + "\" repeats the key of line " +
                                  std::to_string(it->second) + " in its section (ignoring case)");
        else
            keyLines[lowerKey] = lineNo;
        sections.back().Entries.push_back(std::move(entry));
    }

    static const std::set<std::string> catalogueMembers = {"DefaultFileName", "LoadedFileName",
                                                           "SetDefaults", "Load", "ReadWrite"};
    for (const auto& s : sections)
        if (catalogueMembers.count(s.Name) || s.Name == options.ClassName)
            errors.At(s.Entries.front().Line,
                      "section name \"" + s.Name + "\" is taken by the catalogue class itself");
    return sections;
}

void CheckCounts(const TOptions& options, const std::vector<TSection>& sections, TErrors& errors)
{
    std::size_t entries = 0;
    std::size_t integers = 0;
    for (const auto& s : sections)
    {
        entries += s.Entries.size();
        for (const auto& e : s.Entries)
            integers += e.Integer ? 1 : 0;
    }
    if (options.Entries >= 0 && entries != static_cast<std::size_t>(options.Entries))
        errors.General("has " + std::to_string(entries) + " entries, expected " +
                       std::to_string(options.Entries));
    if (options.Integers >= 0 && integers != static_cast<std::size_t>(options.Integers))
        errors.General("has " + std::to_string(integers) + " integer entries, expected " +
                       std::to_string(options.Integers));
    if (!options.HaveSections)
        return;
    if (sections.size() != options.Sections.size())
        errors.General("has " + std::to_string(sections.size()) + " sections, expected " +
                       std::to_string(options.Sections.size()));
    const std::size_t n = std::min(sections.size(), options.Sections.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto& want = options.Sections[i];
        const auto& have = sections[i];
        if (have.Name != want.Name)
            errors.General("section " + std::to_string(i + 1) + " is \"" + have.Name +
                           "\", expected \"" + want.Name + "\"");
        else if (have.Entries.size() != want.Count)
            errors.General("section \"" + have.Name + "\" has " + std::to_string(have.Entries.size()) +
                           " entries, expected " + std::to_string(want.Count));
    }
}

// A C++ string literal of the bytes, ASCII only.
std::string Literal(const std::string& bytes)
{
    std::string out = "\"";
    for (const char ch : bytes)
    {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\' && b != '?')
            out += ch;
        else
        {
            // Always three octal digits, so a following digit is never taken in.
            out += '\\';
            out += static_cast<char>('0' + (b >> 6));
            out += static_cast<char>('0' + ((b >> 3) & 7));
            out += static_cast<char>('0' + (b & 7));
        }
    }
    return out + "\"";
}

std::string PaddedKey(const std::string& key)
{
    return key.size() < KeyField ? key + std::string(KeyField - key.size(), ' ') : key;
}

// Consecutive entries of one kind within a section, walked by one call.
struct TRun
{
    bool Integer;
    std::size_t First;
    std::size_t Count;
};

std::vector<TRun> Runs(const TSection& section)
{
    std::vector<TRun> runs;
    for (std::size_t i = 0; i < section.Entries.size(); ++i)
    {
        const bool integer = section.Entries[i].Integer;
        if (runs.empty() || runs.back().Integer != integer)
            runs.push_back(TRun{integer, i, 0});
        ++runs.back().Count;
    }
    return runs;
}

std::string RunName(const TSection& section, std::size_t run)
{
    return "Rows_" + section.Name + "_" + std::to_string(run);
}

std::string Banner(const TOptions& options)
{
    return "// Generated by catgen from " + BaseName(options.Table) + "; do not edit.\n";
}

std::string CatalogueHeader(const TOptions& options, const std::vector<TSection>& sections)
{
    std::ostringstream h;
    h.imbue(std::locale::classic());
    const std::string& c = options.ClassName;
    h << Banner(options) << "#pragma once\n"
      << "#include \"platform/CodePage.h\"\n";
    if (options.ResourceTable)
        h << "#include \"platform/ResString.h\"\n";
    h << "\n#include <cstddef>\n#include <cstdint>\n";
    if (options.ResourceTable)
        h << "#include <span>\n";
    h << "\n";
    h << "class " << c << "\n{\npublic:\n";
    for (const auto& s : sections)
    {
        h << "    struct _" << s.Name << "\n    {\n";
        for (const auto& e : s.Entries)
            h << (e.Integer ? "        std::int32_t " : "        AnsiString ") << e.Key
              << (e.Integer ? " = 0;\n" : ";\n");
        h << "    };\n";
    }
    h << "\n";
    for (const auto& s : sections)
        h << "    _" << s.Name << " " << s.Name << ";\n";
    h << "    AnsiString DefaultFileName;\n"
      << "    AnsiString LoadedFileName;\n\n"
      << "    // Built-in defaults, then the file at path (the override file when empty).\n"
      << "    explicit " << c << "(AnsiString path);\n";
    if (!options.ConstructorDefaults)
        h << "    void SetDefaults();\n";
    h << "    // Reads every entry from the file when something of that name exists.\n"
      << "    bool Load(AnsiString path);\n"
      << "    // Mode 0 writes every entry into the file, any other mode reads them.\n"
      << "    bool ReadWrite(AnsiString path, int mode);\n";
    h << "};\n";
    if (options.ResourceTable)
    {
        std::size_t total = 0;
        for (const auto& s : sections)
            total += s.Entries.size();
        const std::string record = c + "::_" + sections.front().Name;
        h << "\n// The class library's message records in catalogue order: record i shows entry i.\n"
          << "inline constexpr std::size_t ResourceStringCount = " << total << ";\n"
          << "extern TResStringRec* const ResourceStringTable[ResourceStringCount];\n"
          << "extern AnsiString " << record << "::*const ResourceStringMembers[ResourceStringCount];\n\n"
          << "inline const AnsiString& ResourceStringEntry(const " << c << "& catalogue, std::size_t i)\n"
          << "{\n    return catalogue." << sections.front().Name << ".*ResourceStringMembers[i];\n}\n\n"
          << "// The records that the catalogue's entries are shown by, in the same order.\n"
          << "inline std::span<TResStringRec* const, ResourceStringCount> ResourceStringRecords(const " << c
          << "&) noexcept\n"
          << "{\n    return ResourceStringTable;\n}\n";
    }
    return h.str();
}

std::string CatalogueSource(const TOptions& options, const std::vector<TSection>& sections)
{
    std::ostringstream s;
    s.imbue(std::locale::classic());
    const std::string& c = options.ClassName;
    bool anyInteger = false;
    for (const auto& sec : sections)
        for (const auto& e : sec.Entries)
            anyInteger = anyInteger || e.Integer;

    s << Banner(options) << "#include \"" << BaseName(options.Header) << "\"\n\n"
      << "#include \"Localization/CatalogueRows.h\"\n";
    if (anyInteger)
        s << "#include \"Localization/CatalogueIntegerRows.h\"\n";
    s << "\nnamespace\n{\n";
    for (const auto& sec : sections)
    {
        const auto runs = Runs(sec);
        for (std::size_t r = 0; r < runs.size(); ++r)
        {
            const auto& run = runs[r];
            const std::string record = c + "::_" + sec.Name;
            s << "\nconstexpr " << (run.Integer ? "CatalogueRows::TIntegerRow<" : "CatalogueRows::TTextRow<") << record << "> "
              << RunName(sec, r) << "[] = {\n";
            for (std::size_t i = run.First; i < run.First + run.Count; ++i)
            {
                const auto& e = sec.Entries[i];
                s << "    {" << Literal(PaddedKey(e.Key)) << ", &" << record << "::" << e.Key << ", ";
                if (e.Integer)
                    s << e.Number;
                else if (e.Utf8 == e.Cp932)
                    s << Literal(e.Utf8) << ", nullptr";
                else
                    s << Literal(e.Utf8) << ", " << Literal(e.Cp932);
                s << "},\n";
            }
            s << "};\n";
        }
    }
    s << "\n} // namespace\n\n";

    // One assignment per run of rows, in member order.
    std::ostringstream assign;
    assign << "const bool cp932 = SystemCodePage() == TCodePage::Cp932;\n";
    for (const auto& sec : sections)
    {
        const auto runs = Runs(sec);
        for (std::size_t r = 0; r < runs.size(); ++r)
            assign << "CatalogueRows::Assign(" << sec.Name << ", " << RunName(sec, r)
                   << ", cp932);\n";
    }
    auto indented = [](const std::string& lines, const std::string& indent) {
        std::string out;
        std::size_t start = 0;
        while (start < lines.size())
        {
            const auto lf = lines.find('\n', start);
            out += indent + lines.substr(start, lf + 1 - start);
            start = lf + 1;
        }
        return out;
    };

    s << c << "::" << c << "(AnsiString path)\n{\n"
      << "    DefaultFileName = " << Literal("./ondrel_" + options.CatalogueName + ".ini") << ";\n"
      << "    // Nothing may escape: the program's catalogues are built during static\n"
      << "    // initialisation, where an exception ends the program.\n"
      << "    try\n    {\n";
    if (options.ConstructorDefaults)
        s << indented(assign.str(), "        ");
    else
        s << "        SetDefaults();\n";
    s << "        Load(std::move(path));\n    }\n"
      << "    catch (...)\n    {\n    }\n}\n\n";

    if (!options.ConstructorDefaults)
        s << "void " << c << "::SetDefaults()\n{\n" << indented(assign.str(), "    ") << "}\n\n";

    s << "bool " << c << "::Load(AnsiString path)\n{\n"
      << "    return CatalogueRows::Load(*this, std::move(path));\n}\n\n";

    s << "bool " << c << "::ReadWrite(AnsiString path, int mode)\n{\n";
    for (const auto& sec : sections)
    {
        const auto runs = Runs(sec);
        for (std::size_t r = 0; r < runs.size(); ++r)
            s << "    CatalogueRows::Exchange(mode, path, " << Literal(sec.Name) << ", " << sec.Name << ", "
              << RunName(sec, r) << ");\n";
    }
    s << "    return true;\n}\n";

    if (options.ResourceTable)
    {
        const std::string ns = options.Namespace.empty() ? "" : options.Namespace + "::";
        s << "\nTResStringRec* const ResourceStringTable[ResourceStringCount] = {\n";
        for (const auto& sec : sections)
            for (const auto& e : sec.Entries)
                s << "    &" << ns << e.Key << ",\n";
        s << "};\n";
        const std::string record = c + "::_" + sections.front().Name;
        s << "\nAnsiString " << record << "::*const ResourceStringMembers[ResourceStringCount] = {\n";
        for (const auto& e : sections.front().Entries)
            s << "    &" << record << "::" << e.Key << ",\n";
        s << "};\n";
    }
    return s.str();
}

std::string RecordsHeader(const TOptions& options, const std::vector<TSection>& sections)
{
    std::ostringstream h;
    h.imbue(std::locale::classic());
    h << Banner(options) << "// Included by platform/ResString.h.\n#pragma once\n\n";
    if (!options.Namespace.empty())
        h << "namespace " << options.Namespace << "\n{\n";
    for (const auto& sec : sections)
        for (const auto& e : sec.Entries)
            h << "extern TResStringRec " << e.Key << ";\n";
    if (!options.Namespace.empty())
        h << "} // namespace " << options.Namespace << "\n";
    return h.str();
}

std::string RecordsSource(const TOptions& options, const std::vector<TSection>& sections)
{
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << Banner(options) << "#include \"platform/ResString.h\"\n\n";
    if (!options.Namespace.empty())
        s << "namespace " << options.Namespace << "\n{\n";
    for (const auto& sec : sections)
        for (const auto& e : sec.Entries)
        {
            s << "constinit TResStringRec " << e.Key << " = {" << Literal(e.Utf8) << ", ";
            s << (e.Utf8 == e.Cp932 ? std::string("nullptr") : Literal(e.Cp932)) << ", nullptr};\n";
        }
    if (!options.Namespace.empty())
        s << "} // namespace " << options.Namespace << "\n";
    return s.str();
}

bool WriteText(const std::string& path, const std::string& text)
{
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.good())
        {
            std::cerr << "catgen: cannot write " << temp << "\n";
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
    {
        std::cerr << "catgen: cannot rename " << temp << ": " << std::strerror(errno) << "\n";
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool ParseSections(const std::string& text, std::vector<TExpectedSection>& out)
{
    std::size_t start = 0;
    while (start <= text.size())
    {
        auto comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string item = text.substr(start, comma - start);
        const auto colon = item.find(':');
        std::int32_t count = 0;
        if (colon == std::string::npos || colon == 0 || !ParseInt32(item.substr(colon + 1), count) ||
            count < 1)
            return false;
        out.push_back(TExpectedSection{item.substr(0, colon), static_cast<std::size_t>(count)});
        start = comma + 1;
    }
    return !out.empty();
}

int Usage()
{
    std::cerr << "usage: catgen catalogue --table T --class C --name N --header H --source S\n"
                 "                        [--sections Name:count,...] [--entries N] [--integers N]\n"
                 "                        [--constructor-defaults] [--resource-table --namespace NS]\n"
                 "       catgen records --table T --header H --source S [--namespace NS]\n"
                 "                        [--sections Name:count,...] [--entries N] [--integers N]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::cerr.imbue(std::locale::classic());
    if (argc < 2)
        return Usage();
    TOptions options;
    options.Mode = argv[1];
    if (options.Mode != "catalogue" && options.Mode != "records")
        return Usage();
    for (int i = 2; i < argc; ++i)
    {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            return true;
        };
        std::string number;
        bool ok = true;
        if (arg == "--table")
            ok = value(options.Table);
        else if (arg == "--class")
            ok = value(options.ClassName);
        else if (arg == "--name")
            ok = value(options.CatalogueName);
        else if (arg == "--header")
            ok = value(options.Header);
        else if (arg == "--source")
            ok = value(options.Source);
        else if (arg == "--namespace")
            ok = value(options.Namespace);
        else if (arg == "--sections")
        {
            std::string list;
            ok = value(list) && ParseSections(list, options.Sections);
            options.HaveSections = true;
        }
        else if (arg == "--entries" || arg == "--integers")
        {
            std::int32_t n = 0;
            ok = value(number) && ParseInt32(number, n) && n >= 0;
            (arg == "--entries" ? options.Entries : options.Integers) = n;
        }
        else if (arg == "--constructor-defaults")
            options.ConstructorDefaults = true;
        else if (arg == "--resource-table")
            options.ResourceTable = true;
        else
            ok = false;
        if (!ok)
        {
            std::cerr << "catgen: bad argument " << arg << "\n";
            return Usage();
        }
    }
    if (options.Table.empty() || options.Header.empty() || options.Source.empty() ||
        (options.Mode == "catalogue" &&
         (options.ClassName.empty() || options.CatalogueName.empty())))
        return Usage();

    TErrors errors(options.Table);
    const auto sections = ReadTable(options, errors);
    if (errors.Count() == 0)
        CheckCounts(options, sections, errors);
    if (errors.Count() == 0 && sections.empty())
        errors.General("has no entries");
    if (errors.Count() > 0)
    {
        std::cerr << "catgen: " << errors.Count() << " fault(s) in " << options.Table << "\n";
        return 1;
    }
    if (options.Mode == "catalogue" && options.ResourceTable && sections.size() != 1)
    {
        std::cerr << options.Table << ": the message catalogue has exactly one section\n";
        return 1;
    }
    if (options.Mode == "records")
    {
        // Every record is a name of its own in one namespace.
        std::map<std::string, int> names;
        for (const auto& sec : sections)
            for (const auto& e : sec.Entries)
            {
                if (e.Integer)
                    errors.At(e.Line, "message records are texts only");
                if (auto [it, fresh] = names.emplace(e.Key, e.Line); !fresh)
                    errors.At(e.Line, "record \"" + e.Key + "\" repeats line " + std::to_string(it->second));
            }
        if (errors.Count() > 0)
            return 1;
    }

    const bool catalogue = options.Mode == "catalogue";
    const std::string header = catalogue ? CatalogueHeader(options, sections) : RecordsHeader(options, sections);
    const std::string source = catalogue ? CatalogueSource(options, sections) : RecordsSource(options, sections);
    return WriteText(options.Header, header) && WriteText(options.Source, source) ? 0 : 1;
}
