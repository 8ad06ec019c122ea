/* The machine-dependent part of jni.h for Windows x64, for the cross build with a JDK of another
   platform: the entry points are exported from the DLL, calls use the platform's one x64
   convention, and jint is 32 bits as the JVM on Windows has it. */
#ifndef ZEMBRIX_JNI_MD_H
#define ZEMBRIX_JNI_MD_H

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef long jint;
typedef long long jlong;
typedef signed char jbyte;

#endif
