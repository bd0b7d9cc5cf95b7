#pragma once
// Our own fingerprint templates: extraction from a raw image and one-to-one comparison. A
// template holds the image's ridge pattern reduced to 8 x 8-pixel blocks (each block's brightness
// against the whole image, one signed byte) and the points where the pattern peaks (drawn on the
// image as its minutiae). It is at most kTamanhoMaximoTemplate bytes. Two templates belong to the
// same finger when their block patterns correlate strongly at some small shift of one against the
// other. Deterministic, no state.
#include <QByteArray>
#include <QPoint>
#include <vector>

#include "platform/biometrics/FingerprintReader.h"

namespace plat::bio {

// Extracts the template of the image into Template; 0, or -109 (image too small or too large),
// -110 (resolution out of range), -5 (no pixels).
int ExtraiTemplateDeImagem(const FingerprintImage& Imagem, QByteArray& Template);
// 0 for a template this layer made, -997 otherwise.
int ValidaTemplate(const QByteArray& Template);
// kDigitalCorresponde (1) when both belong to the same finger, 0 when not, -997 when either is
// not a template.
int ComparaTemplates(const QByteArray& Capturado, const QByteArray& Guardado);
// The strength of the match (the best correlation, -1 to 1); -2 when either is not a template.
double SemelhancaTemplates(const QByteArray& Capturado, const QByteArray& Guardado);
// The points drawn on the image as the template's minutiae (image coordinates).
std::vector<QPoint> MinuciasDoTemplate(const QByteArray& Template);

}  // namespace plat::bio
