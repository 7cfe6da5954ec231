// A model that uses its page, the directive split over two lines.
#include \
  "page/page.h"
