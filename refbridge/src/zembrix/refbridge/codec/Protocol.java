package zembrix.refbridge.codec;

import java.util.List;

/** The bridge protocol's vocabulary: packet class ids, TP object class ids, op codes, names. */
public final class Protocol {
  private Protocol() {}

  // Packet classes of TP itself.
  public static final long COMMAND_PACKET = 0xA4137D867A8F49F2L;
  public static final long COMMAND_RESPONSE_PACKET = 0xA4137D867A8F49F1L;

  // Packet classes of the bridge protocol.
  public static final long CONNECT_PACKET = 0xCEC6E6EDFA804915L;
  public static final long NOTIFICATION_PACKET = 0x20D98D535A114A35L;
  public static final long EXCEPTION_PACKET = 0xCDA1BF9EFF9549BCL;
  public static final long RESPONSE_PACKET = 0x709BDDD39E6E4E54L;
  public static final long SHUTDOWN_PACKET = 0x571DF32D9E194D2CL;
  public static final long VALUE_PACKET = 0xC2FA5EF99D4E4B65L;
  public static final long EXCEPTION_REPLY_PACKET = 0x46E5F770F0974EBFL;
  public static final long VALUE_REPLY_PACKET = 0xA1F3343FEB004751L;

  /** Packet classes whose body and record take the longer command-response form. */
  public static boolean isResponseForm(long packetClassId) {
    return packetClassId == COMMAND_RESPONSE_PACKET || packetClassId == EXCEPTION_REPLY_PACKET
        || packetClassId == VALUE_REPLY_PACKET;
  }

  /** Packet classes this bridge can read: the plain form and every bridge class of that form. */
  public static boolean isKnownPacket(long packetClassId) {
    return isResponseForm(packetClassId) || packetClassId == COMMAND_PACKET
        || packetClassId == CONNECT_PACKET || packetClassId == NOTIFICATION_PACKET
        || packetClassId == EXCEPTION_PACKET || packetClassId == RESPONSE_PACKET
        || packetClassId == SHUTDOWN_PACKET || packetClassId == VALUE_PACKET;
  }

  // TP object class ids.
  public static final long TP_OBJECT = 0xE405CEE68C4F4A3CL;
  public static final long TP_STRING = 0xE405CEE68C4F4A3DL;
  public static final long TP_INT16 = 0xE405CEE68C4F4A3EL;
  public static final long TP_INT32 = 0xE405CEE68C4F4A3FL;
  public static final long TP_INT64 = 0xE405CEE68C4F4A40L;
  public static final long TP_LIST = 0xE3E50BD9F14C4D5CL;
  public static final long TP_LIST_TERMINATOR = 0xE3E50BD9F14C4D5DL;
  public static final long TP_NULL = 0xFDE81A44EECC4B30L;

  // HPP value objects.
  public static final long HPP_VARIANT = 0x529900A263D849C4L;
  public static final long HPP_VARIANT_PAIR = 0xEF612BC4161D49FAL;
  public static final long HPP_VARIANT_ARRAY = 0x81B2D55FBF8B4895L;
  public static final long HPP_VARIANT_PAIR_ARRAY = 0x30BF1F20A7A3450DL;
  public static final long HPP_INT64_ARRAY = 0x93B33891984846E4L;
  public static final long HPP_OBJECT_INFO_ARRAY = 0xF08B268236524552L;

  // Op codes as they travel (a TP command name keeps at most ten characters).
  public static final String ACK = "ack";
  public static final String ADDREF = "addref";
  public static final String CMDLISTENER = "cmdlistene";
  public static final String CONNECT = "connect";
  public static final String DEBUG = "debug";
  public static final String EXECMETHOD = "execmethod";
  public static final String EXECSTATIC = "execstatic";
  public static final String EXECSTREAM = "execstream";
  public static final String GETFIELD = "getfield";
  public static final String GETSESSION = "getsession";
  public static final String GETSTATIC = "getstatic";
  public static final String INSTANCEOF = "instanceof";
  public static final String NEWOBJECT = "newobject";
  public static final String NOTIFICATION = "notificati";
  public static final String REGISTER = "register";
  public static final String RELEASE = "release";
  public static final String RESPEXCEP = "respexcep";
  public static final String RESPVALUE = "respvalue";
  public static final String SETFIELD = "setfield";
  public static final String SETSTATIC = "setstatic";
  public static final String SHUTDOWN = "shutdown";
  public static final String UNREGISTER = "unregister";

  public static final int NAME_LIMIT = 10;

  /** Parameter names of the protocol, in their table order. */
  public static final List<String> PARAMETER_NAMES = List.of(
      "classname", "realname", "datalength", "eventid", "fieldname", "instanceof", "listenerid",
      "localmsg", "message", "methodid", "methodname", "newsesid", "objectid", "projectid",
      "protmajorv", "protminorv", "request", "result", "resulttype", "sessionid", "signature",
      "stacktrace", "success", "timeout", "socketonly", "value", "brelease", "glastsesid",
      "arg1", "arg2", "arg3", "arg4", "arg5", "arg6", "arg7", "arg8", "arg9", "arg10");

  public static final int PROTOCOL_MAJOR = 1;
  public static final int PROTOCOL_MINOR = 0;
}
