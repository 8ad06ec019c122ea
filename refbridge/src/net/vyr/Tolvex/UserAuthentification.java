package net.vyr.Tolvex;

import java.nio.charset.StandardCharsets;
import java.util.Base64;

/**
 * Credentials of a user: a user name with a password, given in the clear or already encrypted
 * (text marked "@002"), or the server's guest credentials. The simulated encryption is only an
 * encoding; the client never looks into it.
 */
public class UserAuthentification {
  public static final String ENCRYPTED_MARK = "@002";
  public static final UserAuthentification GUEST = new UserAuthentification("guest", "");

  private final String userName;
  private final String encryptedPassword;
  private volatile boolean persistenceEnabled;

  public UserAuthentification(String userName, String password) {
    this.userName = userName;
    this.encryptedPassword = encrypt(password);
  }

  /** The key is what the client was set up with; the simulation does not need it. */
  public UserAuthentification(String userName, String encryptedPassword, String key) {
    this.userName = userName;
    this.encryptedPassword = encryptedPassword;
  }

  public static UserAuthentification fromClearStringPassword(String userName, String password) {
    return new UserAuthentification(userName, password);
  }

  public static UserAuthentification fromEncryptedPassword(
      String userName, String encryptedPassword, String key) {
    return new UserAuthentification(userName, encryptedPassword, key);
  }

  private static String encrypt(String password) {
    return ENCRYPTED_MARK
        + Base64.getEncoder().encodeToString(password.getBytes(StandardCharsets.UTF_8));
  }

  public String getUserName() {
    return userName;
  }

  public String getEncryptedPassword() {
    return encryptedPassword;
  }

  /** Whether these credentials carry the clear password. */
  public boolean hasPassword(String password) {
    return encryptedPassword.equals(encrypt(password));
  }

  public void setPersistenceEnabled(boolean enabled) {
    persistenceEnabled = enabled;
  }

  public boolean isPersistenceEnabled() {
    return persistenceEnabled;
  }

  @Override
  public String toString() {
    return userName;
  }
}
