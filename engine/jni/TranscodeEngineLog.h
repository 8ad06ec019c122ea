// The JNI layer's log: the file "TranscodeEngine.log" in the product data folder. The job object
// gets TranscodeEngineLog as its host log callback, so with a Java host every line of the job
// object, its controller and the job setup lands in this one file.
#pragma once

namespace zembrix::jni {

// The host log callback: appends one line "<local time> [file][function] message". Writes nothing
// while no job object exists or the folder cannot be found or opened. Always returns 1.
int TranscodeEngineLog(int level, const char* file, const char* function, const char* message);

// A line of the JNI layer itself: level 1, file ".\TranscodeEngine".
void LogLine(const char* function, const char* message);

// Asks the media engine for the product data folder when it is not known yet and a job object
// exists.
void FillProductDataLocation();

}  // namespace zembrix::jni
