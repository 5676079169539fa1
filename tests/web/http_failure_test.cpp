// The failure numbers of module requests on the web, by HTTP status.
#include "platform/web/http_failure.h"

#include <gtest/gtest.h>

#include "platform/failures.h"

namespace {

namespace failure = platform::failure;

// The class of a status does not settle its number: 404 gives kFileNotFound, 403 kAccessDenied,
// 429 kTooManyFiles, 503 kDiskNotReady and 500 kDiskMediaError.
TEST(WebHttpFailure, StatusesMapToTheDosNumbers) {
  struct Case {
    // An HTTP status, or one of web::kOffline, web::kOtherOrigin and web::kNoResponse, which go
    // through the same argument.
    std::int32_t status;
    int16_t failure;
  };
  // 200 and 203 count as success and give 0, while 304 and 100, though not error statuses, give
  // kDiskMediaError just as 418 and 500 do.
  const Case cases[] = {
      {200, 0},
      {203, 0},
      {404, failure::kFileNotFound},
      {410, failure::kFileNotFound},
      {web::kOffline, failure::kFileNotFound},
      {web::kOtherOrigin, failure::kAccessDenied},
      {401, failure::kAccessDenied},
      {403, failure::kAccessDenied},
      {405, failure::kAccessDenied},
      {451, failure::kAccessDenied},
      {400, failure::kPathNotFound},
      {414, failure::kPathNotFound},
      {429, failure::kTooManyFiles},
      {web::kNoResponse, failure::kDiskNotReady},
      {408, failure::kDiskNotReady},
      {502, failure::kDiskNotReady},
      {503, failure::kDiskNotReady},
      {504, failure::kDiskNotReady},
      {507, failure::kOutOfMemory},
      {500, failure::kDiskMediaError},
      {418, failure::kDiskMediaError},
      {304, failure::kDiskMediaError},
      {100, failure::kDiskMediaError},
  };
  for (const Case& c : cases)
    EXPECT_EQ(web::OpenFailure(c.status), c.failure) << c.status;
}

// The text tells apart what the number merges: web::kNoResponse and 503 both map to kDiskNotReady,
// yet 503 is reported by its status.
TEST(WebHttpFailure, EachAnswerHasItsOwnReason) {
  EXPECT_EQ(web::OpenReason(web::kNoResponse), "got no answer from the server");
  EXPECT_EQ(web::OpenReason(web::kOffline),
            "is not kept for use offline, and the page is offline");
  EXPECT_EQ(web::OpenReason(web::kOtherOrigin),
            "was sent to another origin by the server");
  EXPECT_EQ(web::OpenReason(503), "was answered with HTTP status 503");
}

}  // namespace
