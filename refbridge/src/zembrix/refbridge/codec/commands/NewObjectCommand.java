package zembrix.refbridge.codec.commands;

import java.util.List;
import zembrix.refbridge.codec.Command;
import zembrix.refbridge.codec.Param;
import zembrix.refbridge.codec.TpValue;
import zembrix.refbridge.gateway.ObjectTable;

/**
 * "newobject" ("projectid", "classname", "signature", "arg1"...): builds the object with the
 * constructor of that signature; answers "objectid" and "projectid".
 */
public final class NewObjectCommand extends BridgeCommand {
  public NewObjectCommand(Command record) {
    super(record);
  }

  @Override
  public List<Param> execute(BridgeContext context) throws Throwable {
    long projectId = int64("projectid");
    Object created = context.gateway().newObject(text("classname"), text("signature"), arguments());
    ObjectTable.Row row = context.gateway().table().handOut(created, projectId, context.session());
    List<Param> params = of("objectid", TpValue.int64(row.objectId));
    params.add(new Param("projectid", TpValue.int64(row.projectId)));
    return params;
  }
}
