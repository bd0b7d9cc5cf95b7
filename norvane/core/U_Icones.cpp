/*
 * Draws the program's icons in code with QPainter instead of loading images. Each icon starts as a
 * transparent pixmap, gets a background shape in the brand colour and then its details on top.
 * Later shapes cover earlier ones, and the pen and brush stay in force until changed, so the order
 * of the calls matters. QPixmap needs a QGuiApplication, so the icons cannot be made during static
 * initialisation.
 */
#include "norvane/core/U_Icones.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

QPixmap Transparente(int lado) {
  QPixmap px(lado, lado);
  // A new QPixmap has undefined contents, so it must be filled before anything is painted on it.
  px.fill(Qt::transparent);
  return px;
}

}  // namespace

QColor CorDaMarca() { return QColor(0x1F, 0x4E, 0x8C); }
QColor CorDeRealce() { return QColor(0xF2, 0x9C, 0x1F); }

QPixmap IconeAtalho(TIconeAtalho Icone) {
  QPixmap px = Transparente(34);
  QPainter p(&px);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor claro(Qt::white), realce = CorDeRealce();
  p.setPen(Qt::NoPen);
  p.setBrush(CorDaMarca());
  p.drawRoundedRect(QRectF(1, 1, 32, 32), 7, 7);
  p.setPen(QPen(claro, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Without a brush the outlines leave the tile visible inside them; a case that wants a filled
  // shape sets its own brush.
  p.setBrush(Qt::NoBrush);
  switch (Icone) {
    case TIconeAtalho::PreVenda: {  // cart: the sale
      QPainterPath c;
      c.moveTo(7, 10);
      c.lineTo(10, 10);
      c.lineTo(13, 21);
      c.lineTo(24, 21);
      c.lineTo(26, 13);
      c.lineTo(11.5, 13);
      p.drawPath(c);
      p.setBrush(realce);
      p.setPen(Qt::NoPen);
      p.drawEllipse(QPointF(14, 25), 2.2, 2.2);
      p.drawEllipse(QPointF(23, 25), 2.2, 2.2);
      break;
    }
    case TIconeAtalho::Orcamento:  // a sheet with lines: the quote
      p.drawRect(QRectF(10, 7, 14, 20));
      p.drawLine(QPointF(13, 12), QPointF(21, 12));
      p.drawLine(QPointF(13, 16), QPointF(21, 16));
      p.setPen(QPen(realce, 2.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(13, 20), QPointF(18, 20));
      break;
    case TIconeAtalho::Produto: {  // a box: the product
      QPolygonF frente({QPointF(8, 13), QPointF(17, 17), QPointF(17, 27), QPointF(8, 23)});
      QPolygonF lado({QPointF(17, 17), QPointF(26, 13), QPointF(26, 23), QPointF(17, 27)});
      QPolygonF topo({QPointF(8, 13), QPointF(17, 9), QPointF(26, 13), QPointF(17, 17)});
      p.drawPolygon(frente);
      p.drawPolygon(lado);
      p.setBrush(realce);
      p.drawPolygon(topo);
      break;
    }
    case TIconeAtalho::Agenda:  // a book: the telephone book
      p.drawRoundedRect(QRectF(9, 7, 16, 20), 2, 2);
      p.drawLine(QPointF(13, 7), QPointF(13, 27));
      p.setPen(QPen(realce, 2.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(16, 13), QPointF(22, 13));
      break;
    case TIconeAtalho::OrdemServico: {  // a gear: the service order
      p.drawEllipse(QPointF(17, 17), 6.5, 6.5);
      // Eight teeth, 45 degrees apart, are drawn around the centre. For i = 2 the tooth points
      // right, from (24.5, 17) to (27.5, 17). The save and restore keep the rotations from adding
      // up and return the hub below to tile coordinates.
      for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(17, 17);
        p.rotate(i * 45);
        p.drawLine(QPointF(0, -7.5), QPointF(0, -10.5));
        p.restore();
      }
      p.setBrush(realce);
      p.setPen(Qt::NoPen);
      p.drawEllipse(QPointF(17, 17), 2.5, 2.5);
      break;
    }
    case TIconeAtalho::Calculadora:  // the calculator
      p.drawRoundedRect(QRectF(10, 6, 14, 22), 2, 2);
      p.setBrush(realce);
      p.setPen(Qt::NoPen);
      p.drawRect(QRectF(12.5, 9, 9, 4));
      p.setBrush(claro);
      // Nine keys in steps of 3.3 by 3.8; the last one ends at x = 21.3 and y = 25.5, inside the
      // body and just within the display's right edge at 21.5.
      for (int l = 0; l < 3; ++l)
        for (int c = 0; c < 3; ++c) p.drawRect(QRectF(12.5 + c * 3.3, 15.5 + l * 3.8, 2.2, 2.4));
      break;
  }
  return px;
}

QPixmap IconeUsuario(int Lado) {
  QPixmap px = Transparente(Lado);
  QPainter p(&px);
  p.setRenderHint(QPainter::Antialiasing);
  // The drawing below uses a grid of 40 units whatever the size asked for; with Lado = 80 each
  // unit covers two pixels.
  p.scale(Lado / 40.0, Lado / 40.0);
  p.setPen(Qt::NoPen);
  p.setBrush(CorDaMarca());
  p.drawEllipse(QRectF(1, 1, 38, 38));
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(20, 15), 6.5, 6.5);
  QPainterPath corpo;
  corpo.moveTo(8.5, 33);
  corpo.cubicTo(9.5, 23, 30.5, 23, 31.5, 33);
  corpo.closeSubpath();
  p.drawPath(corpo);
  return px;
}

QIcon IconePrograma() {
  QPixmap px = Transparente(32);
  QPainter p(&px);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(CorDaMarca());
  p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  QFont f;
  // A size in pixels, not points, keeps the letter in proportion to the 32-pixel tile at any
  // screen resolution.
  f.setPixelSize(22);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("N"));
  return QIcon(px);
}
