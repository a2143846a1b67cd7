/*
 * Registers two fields and two operations of StepRecorder under their names.
 */
#include "support/StepRecorder.h"

GRIP_REGISTER(StepRecorder) {
    b.field("label", &StepRecorder::label);
    b.field("flag", &StepRecorder::flag);
    b.op("Ping", &StepRecorder::Ping);
    b.op("SetValue", &StepRecorder::SetValue);
}
