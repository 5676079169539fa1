// The version window and the three information pages shown over the title.
#pragma once

namespace startup {

void ShowInformationPages();

}  // namespace startup
