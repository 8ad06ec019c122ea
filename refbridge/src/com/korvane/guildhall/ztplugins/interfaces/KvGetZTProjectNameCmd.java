package com.korvane.guildhall.ztplugins.interfaces;

import net.vyr.Tolvex.Node;
import net.vyr.Tolvex.ResponseHandler;
import net.vyr.Tolvex.commands.Command;

/**
 * The name of the project that transcode jobs work in: ZEMBRIX_REFBRIDGE_PROJECT of the bridge's
 * environment, else the seeded "Newsroom".
 */
public class KvGetZTProjectNameCmd extends Command {
  public static final String DEFAULT_PROJECT = "Newsroom";

  @Override
  public Object execute(ResponseHandler handler, Node node) {
    String configured = System.getenv("ZEMBRIX_REFBRIDGE_PROJECT");
    return configured == null || configured.isEmpty() ? DEFAULT_PROJECT : configured;
  }
}
