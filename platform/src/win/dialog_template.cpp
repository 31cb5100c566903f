// dialog_template.cpp: the bounded reader of dialog templates. Touches nothing but its input.
#include "win/dialog_template.h"

#include "win/word_reader.h"

namespace vantrel::win {
namespace {

constexpr std::size_t kMaxItems = 256;
constexpr std::size_t kMaxText = 1024;

} // namespace

bool ReadDialogTemplate(std::span<const std::uint8_t> bytes, DialogTemplate& out,
                        std::string& reason) {
    WordReader r(bytes, kMaxText);
    DWORD extended = 0;
    WORD count = 0;
    if (!r.Dword(out.style) || !r.Dword(extended) || !r.Word(count) || !r.Short(out.x) ||
        !r.Short(out.y) || !r.Short(out.cx) || !r.Short(out.cy)) {
        reason = "dialog template: header cut short";
        return false;
    }
    if ((out.style & 0xFFFF0000u) == 0xFFFF0000u) {
        reason = "dialog template: extended templates are not read";
        return false;
    }
    if (count > kMaxItems) {
        reason = "dialog template: too many items";
        return false;
    }
    std::u16string menu;
    std::u16string cls;
    WORD ordinal = 0;
    bool isOrdinal = false;
    if (!r.TextOrOrdinal(menu, ordinal, isOrdinal) || !r.TextOrOrdinal(cls, ordinal, isOrdinal) ||
        !r.Text(out.caption)) {
        reason = "dialog template: menu, class or caption cut short";
        return false;
    }
    if ((out.style & DS_SETFONT) != 0 && (!r.Word(out.pointSize) || !r.Text(out.face))) {
        reason = "dialog template: font cut short";
        return false;
    }
    for (WORD i = 0; i < count; ++i) {
        TemplateItem item;
        DWORD itemExtended = 0;
        WORD extra = 0;
        bool classIsOrdinal = false;
        if (!r.AlignDword() || !r.Dword(item.style) || !r.Dword(itemExtended) || !r.Short(item.x) ||
            !r.Short(item.y) || !r.Short(item.cx) || !r.Short(item.cy) || !r.Word(item.id) ||
            !r.TextOrOrdinal(item.className, item.classOrdinal, classIsOrdinal) ||
            !r.TextOrOrdinal(item.text, item.textOrdinal, item.textIsOrdinal) || !r.Word(extra) ||
            !r.Skip(extra >= 2 ? extra - 2u : 0u)) {
            // The creation data's size word counts itself.
            reason = "dialog template: item " + std::to_string(i + 1) + " cut short";
            return false;
        }
        if (!classIsOrdinal) {
            item.classOrdinal = 0;
        }
        out.items.push_back(std::move(item));
    }
    return true;
}

} // namespace vantrel::win
