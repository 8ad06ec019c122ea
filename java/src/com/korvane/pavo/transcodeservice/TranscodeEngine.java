package com.korvane.pavo.transcodeservice;

/**
 * The transcode engine as the transcode service sees it: one job object per process, kept by the
 * native library "Zembrix" (libZembrix.so, Zembrix.dll). Load the library from the folder given by
 * java.library.path.
 *
 * <p>Integer results: 100 while no job object exists (GetPercentCompleted: 0), -2 when the job
 * object failed (GetPercentCompleted: -1). Texts: "ZEMBRIX_NOT_INITIALIZED" while no job object
 * exists.
 */
public final class TranscodeEngine {
  static {
    System.loadLibrary("Zembrix");
  }

  private TranscodeEngine() {}

  /** Creates the job object on the first call and initialises it for the default host. */
  public static native int InitAPI(String guildhall);

  /** As InitAPI, for the host named by txMode ("transcode1" ... "transcode4", "lumet", "bg"). */
  public static native int InitAPI2(String guildhall, String txMode);

  /**
   * Shuts the job object down and ends the process with exit code 0 (shutdown hooks run); returns
   * 0 without a job object, and after the shut-down when called while the JVM is shutting down.
   */
  public static native int Destroy();

  public static native int Start();

  public static native int Stop();

  public static native int Delete();

  public static native String GetAPIVersion();

  public static native String GetReleaseVersion();

  public static native int GetState();

  public static native String GetStateString(int state);

  public static native int GetPercentCompleted();

  /** Sets one job parameter; an empty key or value is ignored (result 0). */
  public static native int SetParam(String key, String value);

  /** At most 255 bytes of the value's modified UTF-8 form come back. */
  public static native String GetParam(String key);

  /** The job's error code; the media engine's initialisation failure (11) reads as -1. */
  public static native int GetLastError();

  public static native String GetErrorString(int code);
}
