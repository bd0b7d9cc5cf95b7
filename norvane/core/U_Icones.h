#pragma once
// The pictures the program draws itself: its icon, the logged user's picture of the side bar and
// the pictures of the shortcut bar, in the program's blue with an orange detail.
#include <QColor>
#include <QIcon>
#include <QPixmap>

// The program's blue and its orange detail.
QColor CorDaMarca();
QColor CorDeRealce();

// A blue rounded square with the initial "N".
QIcon IconePrograma();
// A person in a blue circle, `Lado` pixels wide.
QPixmap IconeUsuario(int Lado = 40);

enum class TIconeAtalho { PreVenda, Orcamento, Produto, Agenda, OrdemServico, Calculadora };
// The picture of a panel of the shortcut bar (34 x 34).
QPixmap IconeAtalho(TIconeAtalho Icone);
