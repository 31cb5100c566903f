// dialog_template.cpp: the bounded reader of dialog templates. Touches nothing but its input.
#include "win/dialog_template.h"

namespace vantrel::win {
namespace {

constexpr std::size_t kMaxItems = 256;
constexpr std::size_t kMaxText = 1024;

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}

    bool Word(WORD& w) {
        if (pos_ + 2 > b_.size()) {
            return false;
        }
        w = static_cast<WORD>(b_[pos_] | (b_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool Dword(DWORD& d) {
        WORD lo = 0;
        WORD hi = 0;
        if (!Word(lo) || !Word(hi)) {
            return false;
        }
        d = static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
        return true;
    }
    bool Short(short& s) {
        WORD w = 0;
        if (!Word(w)) {
            return false;
        }
        s = static_cast<short>(w);
        return true;
    }
    bool Text(std::u16string& text) {
        for (std::size_t n = 0; n < kMaxText; ++n) {
            WORD c = 0;
            if (!Word(c)) {
                return false;
            }
            if (c == 0) {
                return true;
            }
            text.push_back(static_cast<char16_t>(c));
        }
        return false;
    }
    // A string, or 0xFFFF and an ordinal; `isOrdinal` tells which.
    bool TextOrOrdinal(std::u16string& text, WORD& ordinal, bool& isOrdinal) {
        if (pos_ + 2 > b_.size()) {
            return false;
        }
        WORD first = static_cast<WORD>(b_[pos_] | (b_[pos_ + 1] << 8));
        if (first == 0xFFFF) {
            pos_ += 2;
            isOrdinal = true;
            return Word(ordinal);
        }
        isOrdinal = false;
        return Text(text);
    }
    bool AlignDword() {
        pos_ = (pos_ + 3) & ~static_cast<std::size_t>(3);
        return pos_ <= b_.size();
    }
    bool Skip(std::size_t n) {
        if (n > b_.size() - pos_) {
            return false;
        }
        pos_ += n;
        return true;
    }

  private:
    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
};

} // namespace

bool ReadDialogTemplate(std::span<const std::uint8_t> bytes, DialogTemplate& out,
                        std::string& reason) {
    Reader r(bytes);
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
