#!/usr/bin/python3
# SPDX-FileCopyrightText: The Punktblick authors
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The page behind the web servers schools run, each configured with the README's own block as it
# stands: Debian's nginx (with brotli_static) and Apache 2.4, started by this test on 127.0.0.1
# over HTTPS with a throwaway certificate (browsers ask for Brotli only over HTTPS), around the
# modules and settings Debian's packages enable. Every file of the folder goes out with its type,
# its compressed copy holding its bytes, its caching and validators that make a second look a 304;
# a whole trial runs through each server in Chromium, the page then starts with the network cut
# and takes an update, its content security policy refusing nothing. The site is set up as a
# careful school's: plain HTTP sends the browser to HTTPS, and the site's own headers (HSTS,
# nosniff, one of its own) must reach every file of the folder beside the folder's own. The page
# works in a frame of its own site and is refused in another's, and the MDN HTTP Observatory's own
# tests pass, every one.
# Usage: check_servers.py BUILD-WEB-DIR README  (exit 77: skipped)
import gzip
import http.client
import json
import os
import re
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing of it in the source tree
import check_web as web  # noqa: E402

NGINX, APACHE = "/usr/sbin/nginx", "/usr/sbin/apache2"
BROTLI_MODULE = "/etc/nginx/modules-enabled/50-mod-http-brotli-static.conf"
HEADERS_MODULE = "/etc/nginx/modules-enabled/50-mod-http-headers-more-filter.conf"
NPM_TOOLS = os.path.join(web.HERE, "..", "..", "scripts", "npm-tools")
# What a careful school's site sends with everything it serves.
SITE = {"strict-transport-security": "max-age=63072000", "x-content-type-options": "nosniff",
        "x-school": "kept"}
# What the folder's block adds to every file: each header's value, or how it begins.
OWN = {"content-security-policy": "frame-ancestors 'self'", "x-frame-options": "SAMEORIGIN",
       "x-content-type-options": "nosniff", "referrer-policy": "no-referrer",
       "cross-origin-resource-policy": "same-origin",
       "permissions-policy": "camera=(), microphone=(), geolocation=()"}
PATH = "/punktblick/"  # where the README's blocks serve the folder
YEAR = "public, max-age=31536000, immutable"
# What each of the folder's files must get, by its ending: its type, and whether it goes out
# compressed.
TYPES = {
    ".html": ("text/html", True), ".js": ("text/javascript", True),
    ".wasm": ("application/wasm", True), ".webmanifest": ("application/manifest+json", True),
    ".svg": ("image/svg+xml", True), ".txt": ("text/plain", True), ".png": ("image/png", False),
    ".woff2": ("font/woff2", False),
}
# What the browser says it takes, and the coding a compressible file must come in then.
ACCEPTS = {"br, gzip, deflate": "br", "gzip, deflate": "gzip", "identity": None}


def block(readme, language):
    found = re.findall(r"^```" + language + r"\n(.*?)^```", readme, re.S | re.M)
    if len(found) != 1:
        web.fail(f"the README has {len(found)} {language} blocks")
    return found[0]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def certificate(work):
    """A throwaway certificate for 127.0.0.1, and its key's hash as Chromium trusts it."""
    cert, key = os.path.join(work, "cert.pem"), os.path.join(work, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                    "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-addext", "basicConstraints=critical,CA:FALSE", "-keyout", key,
                    "-out", cert], check=True, capture_output=True)
    spki = subprocess.run(
        "openssl x509 -pubkey -noout -in cert.pem | openssl pkey -pubin -outform der | "
        "openssl dgst -sha256 -binary | base64", shell=True, cwd=work, check=True,
        capture_output=True, text=True).stdout.strip()
    return cert, key, spki


def nginx_block(readme):
    """The README's nginx block for a site that sends nosniff itself, as the block says."""
    text = block(readme, "nginx")
    line = '    more_set_headers "X-Content-Type-Options: nosniff";\n'
    if "x-content-type-options" in SITE and text.count(line) == 1:
        text = text.replace(line, "")
    return text


def nginx(work, root, port, cert, key, readme, http_port=None):
    """Debian's nginx as its nginx.conf sets it up, with the site's server over HTTPS and its own
    headers; on http_port, where given, the site's plain HTTP sending the browser there."""
    conf = os.path.join(work, "nginx.conf")
    with open(conf, "w") as f:
        f.write(f"""
daemon off;
{"user www-data;" if os.geteuid() == 0 else ""}
pid {work}/nginx.pid;
error_log {work}/nginx-error.log;
include /etc/nginx/modules-enabled/*.conf;
events {{ worker_connections 64; }}
http {{
    sendfile on;
    tcp_nopush on;
    types_hash_max_size 2048;
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    log_format coding '$uri $sent_http_content_encoding';
    access_log {work}/nginx-access.log coding;
    gzip on;
    client_body_temp_path {work}/body;
    proxy_temp_path {work}/proxy;
    fastcgi_temp_path {work}/fastcgi;
    uwsgi_temp_path {work}/uwsgi;
    scgi_temp_path {work}/scgi;
    server {{
        listen 127.0.0.1:{port} ssl;
        ssl_certificate {cert};
        ssl_certificate_key {key};
        root {root};
{"".join(f"        add_header {k} {v} always;{chr(10)}" for k, v in SITE.items())}
{nginx_block(readme)}
    }}
    {f"server {{ listen 127.0.0.1:{http_port}; return 301 https://127.0.0.1:{port}$request_uri; }}"
     if http_port else ""}
}}
""")
    return [NGINX, "-e", f"{work}/nginx-error.log", "-c", conf]


def apache(work, root, port, cert, key, readme, http_port=None):
    """Debian's Apache with the modules it enables, those the README names, and the site's server
    over HTTPS with its own headers; the block as the folder's .htaccess. On http_port, where
    given, the site's plain HTTP sending the browser there."""
    with open(os.path.join(root, PATH.strip("/"), ".htaccess"), "w") as f:
        f.write(block(readme, "apache"))
    os.makedirs(os.path.join(work, "run"), exist_ok=True)
    conf = os.path.join(work, "apache2.conf")
    user = "User www-data\nGroup www-data" if os.geteuid() == 0 else ""
    with open(conf, "w") as f:
        f.write(f"""
ServerRoot /etc/apache2
ServerName 127.0.0.1
DefaultRuntimeDir {work}/run
PidFile {work}/apache2.pid
ErrorLog {work}/apache2-error.log
LogFormat "%U %{{Content-Encoding}}o" coding
CustomLog {work}/apache-access.log coding
{user}
IncludeOptional mods-enabled/*.load
IncludeOptional mods-enabled/*.conf
<IfModule !headers_module>
    Include mods-available/headers.load
</IfModule>
<IfModule !rewrite_module>
    Include mods-available/rewrite.load
</IfModule>
<IfModule !ssl_module>
    Include mods-available/socache_shmcb.load
    Include mods-available/ssl.load
    Include mods-available/ssl.conf
</IfModule>
<Directory />
    Options FollowSymLinks
    AllowOverride None
    Require all denied
</Directory>
<Directory {root}>
    Options Indexes FollowSymLinks
    AllowOverride All
    Require all granted
</Directory>
AccessFileName .htaccess
<FilesMatch "^\\.ht">
    Require all denied
</FilesMatch>
Listen 127.0.0.1:{port}
<VirtualHost 127.0.0.1:{port}>
    DocumentRoot {root}
    SSLEngine on
    SSLCertificateFile {cert}
    SSLCertificateKeyFile {key}
{"".join(f"    Header always set {k} {v}{chr(10)}" for k, v in SITE.items())}
</VirtualHost>
""")
        if http_port:
            f.write(f"""
Listen 127.0.0.1:{http_port}
<VirtualHost 127.0.0.1:{http_port}>
    Redirect permanent / https://127.0.0.1:{port}/
</VirtualHost>
""")
    return [APACHE, "-f", conf, "-DFOREGROUND"]


def fetch(port, path, accept, headers=None):
    context = ssl.create_default_context()
    context.check_hostname, context.verify_mode = False, ssl.CERT_NONE
    connection = http.client.HTTPSConnection("127.0.0.1", port, context=context, timeout=30)
    try:
        connection.request("GET", path, headers={"Accept-Encoding": accept, **(headers or {})})
        response = connection.getresponse()
        # A header sent twice reads as its values joined, as a browser reads it.
        headers = {}
        for k, v in response.getheaders():
            headers[k.lower()] = headers[k.lower()] + ", " + v if k.lower() in headers else v
        return response.status, headers, response.read()
    finally:
        connection.close()


def decoded(coding, body):
    if coding == "br":
        return subprocess.run(["brotli", "-dc"], input=body, capture_output=True,
                              check=True).stdout
    return gzip.decompress(body) if coding == "gzip" else body


def check_files(name, port, folder):
    """Every file of the folder, and the folder's own address, as each kind of browser asks."""
    files = sorted(n for n in os.listdir(folder)
                   if not n.endswith((".gz", ".br")) and not n.startswith("."))
    halves = {web.half(folder, ".js"), web.half(folder, ".wasm")}
    for file in files + [""]:
        with open(os.path.join(folder, file or "index.html"), "rb") as f:
            content = f.read()
        want_type, compressible = TYPES[os.path.splitext(file or "index.html")[1]]
        want_cache = YEAR if file in halves else "no-cache"
        for accept, coding in ACCEPTS.items():
            coding = coding if compressible else None
            status, headers, body = fetch(port, PATH + file, accept)
            got = (status, headers.get("content-type", "").split(";")[0],
                   headers.get("content-encoding"), headers.get("cache-control"))
            if got != (200, want_type, coding, want_cache):
                web.fail(f"{PATH + file} for {accept!r}: {got}, not "
                         f"{(200, want_type, coding, want_cache)}")
            if decoded(coding, body) != content:
                web.fail(f"{PATH + file} for {accept!r} is not the folder's file")
            if compressible and "accept-encoding" not in headers.get("vary", "").lower():
                web.fail(f"{PATH + file} does not vary by Accept-Encoding")
            again = {k: headers[v] for k, v in (("If-None-Match", "etag"),
                                                ("If-Modified-Since", "last-modified"))
                     if v in headers}
            status, headers, _ = fetch(port, PATH + file, accept, again)
            if status != 304 or headers.get("cache-control") != want_cache:
                web.fail(f"{PATH + file} asked again with {again}: {status}, "
                         f"{headers.get('cache-control')}")
            protected(PATH + file, headers)
    web.say(f"{len(files)} files and the folder's address, each with its type, "
            f"compressed as the browser takes it, its caching, and a 304 when unchanged; each "
            f"with the site's headers and the folder's own, once")


def protected(path, headers):
    """The site's own headers and the folder's on an answer. Where both send the same header
    with the same value, nginx sends it twice (a browser reads the first); nothing else twice."""
    for name, value in {**SITE, **OWN}.items():
        found = headers.get(name, "")
        whole = found.startswith(value) and found.count(value.split("=")[0]) == 1 \
            if name == "permissions-policy" else set(found.split(", ")) == {value}
        if not whole:
            web.fail(f"{path}: {name} is {found!r}, not {value!r}")


def no_violations(page, when):
    violations = page.js("return punktblick_violations")
    if violations:
        web.fail(f"{when}, the page's policy refused {violations}")


def check_page(driver, page, port, folder, log):
    """A trial through the server, each of the program's halves sent to the browser as Brotli;
    the page then starts with the network cut, and takes an update; its policy refuses nothing."""
    url = f"https://127.0.0.1:{port}{PATH}"
    web.open_window(driver, page, url)
    web.right_trial(page)
    no_violations(page, "in a trial")
    with open(log) as f:
        sent = {tuple(line.split()) for line in f}
    for half in (web.half(folder, ".js"), web.half(folder, ".wasm")):
        if (PATH + half, "br") not in sent and (PATH + half + ".br", "br") not in sent:
            web.fail(f"{half} did not go to Chromium as Brotli: {sorted(sent)}")
    first = web.offline_trial(driver, page, url)
    no_violations(page, "offline")
    web.rebuild(folder, 2)
    web.open_window(driver, page, url)
    outcome = driver.execute_async_script(web.NEW_WORKER)
    web.open_window(driver, page, url)
    if not outcome.startswith("activated") or page.js("return window.punktblick_build") != 2:
        web.fail(f"an update: its worker {outcome}, the next visit ran "
                 f"{page.js('return window.punktblick_build || 1')}")
    web.right_trial(page)
    no_violations(page, "after an update")
    web.say(f"a trial judged right, the program's halves sent as Brotli; offline, the "
            f"window came in {first:.0f} ms and judged a trial; an update ran on the visit after "
            "it; nothing refused by the page's policy")


# The page's folder in a frame, from the page at arguments[0]; whether the page's window came up
# in it and judged a trial. The frame is the page's own, so the test may look inside; a refused
# one shows the browser's own error page.
IN_FRAME = """
const done = arguments[arguments.length - 1];
const frame = document.querySelector("iframe");
const inside = () => { try { return frame.contentDocument; } catch (e) { return null; } };
const end = Date.now() + 30000;
(function look() {
  const page = inside();
  const cells = page ? page.querySelectorAll("[role=cell]") : [];
  if (cells.length === 100 && page.getElementById("status").hidden) {
    const find = (s, i = 0) => page.querySelectorAll(s)[i];
    find("#window button").click();
    const lit = [...cells].filter((c) => getComputedStyle(c).backgroundColor !== "rgb(0, 0, 0)");
    find("#window input[type=text]").value = String(lit.length);
    find("#window button", 2).click();
    done(find("[role=status] span:last-child").textContent);
  } else if (Date.now() > end) {
    done(page ? page.location.href : "not readable");
  } else {
    setTimeout(look, 100);
  }
})();
"""


def framed(driver, port, root):
    """The page in a frame of a page of its own site: it works. In a frame of another site's page
    (another port is another origin): the browser refuses it."""
    frame = '<!doctype html><title>Rahmen</title><iframe src="{}" width="700" height="600">' \
            '</iframe>\n'
    with open(os.path.join(root, "frame.html"), "w") as f:
        f.write(frame.format(PATH))
    driver.get(f"https://127.0.0.1:{port}/frame.html")
    verdict = driver.execute_async_script(IN_FRAME)
    if verdict != "Richtig !!!":
        web.fail(f"in a frame of its own site the page showed {verdict!r}")
    other = tempfile.mkdtemp()
    with open(os.path.join(other, "frame.html"), "w") as f:
        f.write(frame.format(f"https://127.0.0.1:{port}{PATH}"))
    httpd = web.serve(other)
    try:
        driver.get(f"http://localhost:{httpd.server_address[1]}/frame.html")
        time.sleep(2)
        driver.switch_to.frame(0)
        shown = driver.execute_script(
            "return [location.href, document.querySelectorAll('[role=cell]').length]")
        driver.switch_to.default_content()
    finally:
        httpd.shutdown()
        shutil.rmtree(other, ignore_errors=True)
    if shown[1] or not shown[0].startswith("chrome-error:"):
        web.fail(f"in a frame of another site the page showed {shown}")
    web.say("in a frame of a page of its own site it judged a trial; in another site's frame the "
            "browser refused it")


def observatory(port, http_port, cert):
    """The MDN HTTP Observatory's tests on the folder's address, and its grade."""
    package = subprocess.run(["bash", NPM_TOOLS, "observatory"], capture_output=True, text=True,
                             check=True).stdout.strip()
    found = subprocess.run(
        ["node", os.path.join(web.HERE, "observatory.mjs"), package, "127.0.0.1", str(http_port),
         str(port), PATH], capture_output=True, text=True, env={**os.environ,
                                                                "NODE_EXTRA_CA_CERTS": cert})
    try:
        result = json.loads(found.stdout)
    except ValueError:
        web.fail(f"the Observatory said: {found.stdout} {found.stderr}")
    failed = {name: test["result"] for name, test in result["tests"].items() if not test["pass"]}
    if failed or result["grade"] != "A+" or result["score"] < 100:
        web.fail(f"the Observatory graded {result['grade']} ({result['score']}), failed: {failed}")
    web.say(f"the MDN HTTP Observatory: {result['grade']}, score {result['score']}, all "
            f"{len(result['tests'])} tests passed")


def main():
    folder, readme = sys.argv[1], open(sys.argv[2], encoding="utf-8").read()
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"servers: no web build in {folder} (scripts/build-web): skipped")
        return web.SKIP
    for tool in (NGINX, APACHE, BROTLI_MODULE, HEADERS_MODULE, web.CHROMIUM, web.DRIVER,
                 shutil.which("node"),
                 shutil.which("openssl"), shutil.which("brotli")):
        if not tool or not os.path.exists(tool):
            print(f"servers: {tool or 'node, openssl or brotli'} is not installed "
                  "(scripts/setup --web-test): skipped")
            return web.SKIP
    work = tempfile.mkdtemp()
    os.chmod(work, 0o755)  # the servers' workers read it as www-data
    cert, key, spki = certificate(work)
    driver = web.browser(os.path.join(work, "profile"),
                         f"--ignore-certificate-errors-spki-list={spki}")
    page = web.Page(driver)
    # The folder's files as a school puts them up: the shipped folder also holds the build trees
    # and the zip.
    sealed = os.path.join(work, "folder")
    os.makedirs(sealed)
    for name in os.listdir(folder):
        if os.path.isfile(os.path.join(folder, name)) and not name.endswith(".zip"):
            shutil.copy(os.path.join(folder, name), sealed)
    subprocess.run(["/usr/bin/python3", web.WEB_FOLDER, "seal", sealed, "--brotli"], check=True,
                   stdout=subprocess.DEVNULL)
    try:
        for name, server in (("nginx", nginx), ("Apache", apache)):
            web.PREFIX = f"{name}: "
            root = os.path.join(work, name)
            served = os.path.join(root, PATH.strip("/"))
            shutil.copytree(sealed, served)
            port, http_port = free_port(), free_port()
            log = open(os.path.join(work, name + ".log"), "w")
            process = subprocess.Popen(server(work, root, port, cert, key, readme, http_port),
                                       stdout=log, stderr=subprocess.STDOUT,
                                       env={**os.environ, "APACHE_RUN_DIR": f"{work}/run"},
                                       start_new_session=True)
            try:
                web.wait_until(f"{name} did not answer on port {port}",
                               lambda: process.poll() is None and answers(port), 20)
                check_files(name, port, served)
                observatory(port, http_port, cert)
                check_page(driver, page, port, served,
                           os.path.join(work, f"{name.lower()}-access.log"))
                framed(driver, port, root)
            finally:
                stop(process)
                if process.returncode not in (0, -15):
                    with open(os.path.join(work, name + ".log")) as f:
                        print(f.read(), file=sys.stderr)
    finally:
        driver.quit()
        shutil.rmtree(work, ignore_errors=True)
    return 0


def stop(server):
    """Ends the server and its workers, which finish what they are sending first."""
    server.terminate()
    try:
        server.wait(60)
    except subprocess.TimeoutExpired:
        os.killpg(server.pid, signal.SIGKILL)
        server.wait()


def answers(port):
    try:
        fetch(port, PATH, "identity")
        return True
    except OSError:
        time.sleep(0.1)
        return False


if __name__ == "__main__":
    sys.exit(main())
