// word_reader.h: a bounded reader of the little-endian words, zero-terminated UTF-16 texts and
// ordinals that menu and dialog templates are made of. Every read checks its bounds first, so a
// cut-short or hostile template fails a read and never reaches past its bytes.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <vantrel/basics.h>

namespace vantrel::win {

// Texts longer than maxText characters fail, as unterminated ones do.
class WordReader {
  public:
    WordReader(std::span<const std::uint8_t> b, std::size_t maxText) : b_(b), maxText_(maxText) {}

    bool Word(WORD& w) {
        if (pos_ + 2 > b_.size()) {
            return false;
        }
        w = ReadLe16(b_.data() + pos_);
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
        for (std::size_t n = 0; n < maxText_; ++n) {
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
    std::size_t maxText_;
    std::size_t pos_ = 0;
};

} // namespace vantrel::win
