package net.vyr.Tolvex;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Base64;
import java.util.Collections;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import zembrix.refbridge.gateway.CallerSession;
import zembrix.refbridge.gateway.ProjectScoped;

/**
 * Who is logged in to a project of the simulated server, and the project's accounts. One per
 * project; its project id reaches it from the client ("logout" sent with the object id equal to
 * the project id). A log-in and the credentials set for one belong to the client session that
 * made them ({@link CallerSession}): a client logs in, checks and logs out only its own, so two
 * clients of one bridge never log each other out. A clear password arrives after a carriage
 * return, the mark that tells it from an encrypted one; the mark is not part of the password.
 */
public final class ProjectLogin {
  private static final Map<Project, ProjectLogin> LOGINS = new ConcurrentHashMap<>();

  private final Project project;
  private final long projectId;
  private final Map<String, String> passwords = new ConcurrentHashMap<>();
  private final Map<Integer, SessionLogin> sessions = new ConcurrentHashMap<>();

  /** One client session's log-in to the project. */
  private static final class SessionLogin {
    volatile String user;
    volatile UserAuthentification credentials;
  }

  private ProjectLogin(Project project) {
    this.project = project;
    this.projectId = ProjectScoped.register(this);
  }

  /** The project's log-in state, made on first use. */
  public static ProjectLogin of(Project project) {
    return LOGINS.computeIfAbsent(project, ProjectLogin::new);
  }

  /** Forgets every project's log-in (the server's reset). */
  static void resetAll() {
    LOGINS.clear();
  }

  public long projectId() {
    return projectId;
  }

  /** An account; user names match whatever their case. */
  public void addUser(String userName, String password) {
    passwords.put(userName.toUpperCase(Locale.ROOT), password);
  }

  public void login(UserAuthentification credentials) throws AuthentificationFailedException {
    String expected = credentials == null ? null
        : passwords.get(credentials.getUserName().toUpperCase(Locale.ROOT));
    if (expected == null || !expected.equals(clearPassword(credentials.getEncryptedPassword()))) {
      throw new AuthentificationFailedException("Login failed for the user "
          + (credentials == null ? "(none)" : credentials.getUserName()) + " on the project "
          + project.getName(), 508);
    }
    caller().user = credentials.getUserName();
  }

  /** The credentials that a log-in without any uses. */
  public void setCredentials(UserAuthentification given) {
    caller().credentials = given;
  }

  public UserAuthentification credentials() {
    return caller().credentials;
  }

  public Project project() {
    return project;
  }

  /** The accounts' user names as they were added (upper case), sorted. */
  public List<String> accounts() {
    List<String> names = new ArrayList<>(passwords.keySet());
    Collections.sort(names);
    return names;
  }

  /** A log-in without credentials: with those set before, else as the guest. */
  public void login() throws AuthentificationFailedException {
    UserAuthentification given = caller().credentials;
    if (given != null) {
      login(given);
    } else {
      caller().user = UserAuthentification.GUEST.getUserName();
    }
  }

  public void logout() {
    caller().user = null;
  }

  public boolean isConnected() {
    return caller().user != null;
  }

  /** The calling session's logged-in user; null when nobody is. */
  public String user() {
    return caller().user;
  }

  private SessionLogin caller() {
    return sessions.computeIfAbsent(CallerSession.current(), session -> new SessionLogin());
  }

  private static String clearPassword(String encrypted) {
    if (encrypted == null || !encrypted.startsWith(UserAuthentification.ENCRYPTED_MARK)) {
      return null;
    }
    String clear;
    try {
      clear = new String(Base64.getDecoder().decode(
          encrypted.substring(UserAuthentification.ENCRYPTED_MARK.length())),
          StandardCharsets.UTF_8);
    } catch (IllegalArgumentException notEncoded) {
      return null;
    }
    return clear.startsWith("\r") ? clear.substring(1) : clear;
  }
}
