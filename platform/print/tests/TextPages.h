#pragma once
// Page settings of the text printouts the tests write on.
#include "platform/print/TextDocument.h"

namespace plat::test {

// The order printout: half a page of 33 lines by 99 columns at 12 characters per inch.
inline TextPageSettings orderPage(PrinterModel model = PrinterModel::Epson) {
  TextPageSettings s;
  s.lines = 33;
  s.columns = 99;
  s.linesPerInch = 6;
  s.defaultPitch = Pitch::Cpi12;
  s.model = model;
  return s;
}

// The text labels: a page of 66 lines by 85 columns at 10 characters per inch.
inline TextPageSettings labelPage() {
  TextPageSettings s;
  s.lines = 66;
  s.columns = 85;
  return s;
}

}  // namespace plat::test
