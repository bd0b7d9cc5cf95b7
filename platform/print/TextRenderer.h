#pragma once
// Draws text pages the way the printer prints them: every run in its own size at its place, on a
// page of the text page's width (columns at the default size) and height (lines at the line pitch).
// Used by the preview and by graphic printing on printers that take no text codes.
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "platform/print/TextDocument.h"

class QPainter;
class QPrinter;

namespace plat {

class TextRenderer {
 public:
  // Size of a page in inches (a page written below its last line grows).
  static QSizeF pageSizeInches(const TextDocument& doc, int page);
  // Draws page `page` with its top-left corner at `originPx`, on a device of `dpi` dots per inch.
  static void renderPage(const TextDocument& doc, int page, QPainter& painter, QPointF originPx, double dpi);
  // The page as an image, white background.
  static QImage pageImage(const TextDocument& doc, int page, double dpi);
  // Every page through a printer's driver (graphic printing); the printer is already set up.
  static void printPages(const TextDocument& doc, QPrinter& printer);
  // Every page into a PDF file, each page of the text page's size. Throws PrintError when the file
  // cannot be written.
  static void writePdf(const TextDocument& doc, const QString& path);
};

}  // namespace plat
