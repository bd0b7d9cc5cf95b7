#pragma once
// The system's edit masks, as its fields carry them: "999.999.999-99;1;_" is the mask, then "1"
// when the punctuation (the literal characters) is stored with the value or "0" when only the
// typed characters are, then the character shown in empty positions.
// Mask characters: 0 digit required, 9 digit optional, # digit or sign optional, L letter
// required, l letter optional, A letter or digit required, a optional, C any character required,
// c optional, > upper case from here, < lower case from here, <> no case change, \ the next
// character is literal, ! (blanks on the left) is accepted and ignored, _ a literal blank; every
// other character is a literal.
#include <QChar>
#include <QString>
#include <vector>

namespace plat {

// The telephone mask of the system's forms: 10 digits, or the 11 of a mobile (see variants), the
// punctuation stored with the digits or not ("(99)9999-9999;1;_", "(99)9999-9999;0;_").
QString PhoneMask(bool saveLiterals);

class EditMask {
 public:
  EditMask() = default;
  // Parses the mask; an empty text is no mask.
  static EditMask parse(const QString& spec);

  bool isEmpty() const { return slots_.empty(); }
  bool saveLiterals() const { return saveLiterals_; }
  QChar blank() const { return blank_; }
  const QString& spec() const { return spec_; }
  // Number of positions shown (literals included).
  int length() const { return int(slots_.size()); }

  // The equivalent QLineEdit input mask.
  QString qtInputMask() const;

  // The text shown for a value as stored: with literals stored, position by position; without
  // (or a stored value that does not carry the punctuation), the value's characters fill the input
  // positions in order, skipping characters that a position does not accept.
  QString displayFromValue(const QString& value) const;
  // The value to store from the text shown (empty positions shown with the blank character or a
  // blank): with literals, the positions with empty ones as blanks; without, the typed characters
  // only. Trailing blanks are dropped, and a text with nothing typed gives an empty value.
  QString valueFromDisplay(const QString& display) const;
  // Whether every required position of the text shown is filled.
  bool isComplete(const QString& display) const;
  // Whether nothing was typed in the text shown.
  bool isBlank(const QString& display) const;

  // Input positions (literals left out).
  int inputLength() const;
  // Input positions filled in the text shown.
  int filledCount(const QString& display) const;
  // Whether the filled input positions of the text shown all come before the empty ones.
  bool filledFromStart(const QString& display) const;
  // The characters of the filled input positions of the text shown, in order.
  QString filledChars(const QString& display) const;
  // The filled input positions before `position` of the text shown.
  int filledBefore(const QString& display, int position) const;
  // The position of the text shown just after its n-th input position (0: the first one's).
  int positionAfterInput(int n) const;

  // The masks that an edit given this mask takes, smallest first. A telephone mask
  // "(99)9999-9999" (a fixed line: area code and 8 digits) also takes the 11 digits of a mobile,
  // as "(99)99999-9999", with the same storing of punctuation and blank; every other mask is its
  // only one.
  static std::vector<EditMask> variants(const QString& spec);
  // The index in `masks` (as variants gives them) of the smallest mask that holds the characters
  // of a stored value.
  static int fitting(const std::vector<EditMask>& masks, const QString& value);

 private:
  enum class Kind { Literal, Digit, DigitOrSign, Letter, AlphaNum, Any };
  enum class Case { None, Upper, Lower };
  struct Slot {
    Kind kind = Kind::Literal;
    bool required = false;
    Case charCase = Case::None;
    QChar literal;
  };
  static bool accepts(const Slot& s, QChar c);
  static QChar applyCase(const Slot& s, QChar c);
  bool filled(const Slot& s, QChar c) const;

  QString spec_;
  std::vector<Slot> slots_;
  bool saveLiterals_ = true;
  QChar blank_ = '_';
};

}  // namespace plat
