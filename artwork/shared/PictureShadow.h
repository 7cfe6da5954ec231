#pragma once

class QWidget;

// Places the shadow shape behind the picture: down and right of it by eight
// pixels and four pixels smaller each way, so that it shows along the
// picture's right and bottom edges only. Called whenever the picture moves
// or changes size.
void PlaceShadowBehind(QWidget& shadow, const QWidget& picture);
