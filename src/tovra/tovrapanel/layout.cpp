// Building the reverb panel's arrangement: dial row, choice rows and the panel size.
#include "tovra/tovrapanel/layout.h"

#include <algorithm>
#include <memory>

namespace tovra::tovrapanel {

corvan::panelkit::Layout Layout(const std::string& title,
                                const std::vector<corvan::panelkit::Common>& dials,
                                const std::vector<corvan::panelkit::Common>& lists) {
  corvan::panelkit::Layout layout;
  layout.Title = title;
  layout.Width = Width;
  layout.Height = Height + RowHeight * static_cast<int32_t>(lists.size());
  // Few dials spread over the width; more than three keep the spacing of three.
  const double count = static_cast<double>(dials.size());
  const double pitch = std::min(Width / std::max(count, 1.0), Width / 3.0);
  for (size_t i = 0; i < dials.size(); ++i) {
    auto dial = std::make_shared<corvan::panelkit::Dial>();
    dial->Common = dials[i];
    dial->X = Width / 2.0 + (static_cast<double>(i) - (count - 1) / 2) * pitch;
    dial->Y = dialY;
    layout.Controls.push_back(std::move(dial));
  }
  for (size_t j = 0; j < lists.size(); ++j) {
    auto choice = std::make_shared<corvan::panelkit::Choice>();
    choice->Common = lists[j];
    choice->X = listX;
    choice->Y = listY + RowHeight * static_cast<double>(j);
    choice->W = Width - listX - margin;
    choice->LabelX = margin;
    layout.Controls.push_back(std::move(choice));
  }
  return layout;
}

}  // namespace tovra::tovrapanel
