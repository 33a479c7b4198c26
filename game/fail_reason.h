#pragma once
// Why the running level failed, shown in a few words on the fail dialog. Whatever ends a level in
// failure says why; `none` leaves the dialog its own default line.
enum class FailReason { none, time_up, course_time_up, mine, hammer, water, left_course, points_short };

// The dialog's words for `why` ("Time is up!"); empty for none.
const char* fail_reason_text(FailReason why);
