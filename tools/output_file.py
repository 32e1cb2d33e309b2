"""The one way the tools write a file for their user, as the C++ programs do
(src/store/output_file.hpp): a new file, or a regular file (or a link to one) replaced
whole; anything else at the path (a folder, a pipe, a device) refused before a byte is
written, so that a device node is never replaced and a pipe no one reads never blocks.
The bytes go to a temporary file beside the target, synced and checked, then renamed over
it; a failure at any step keeps the old file."""
import os
import stat
import tempfile


def refuse_output_file(path):
    """Why `path` cannot take an output, or '' when it can (nothing there, or a regular
    file; links are followed)."""
    try:
        mode = os.stat(path).st_mode
    except FileNotFoundError:
        return ''
    except OSError as e:
        return e.strerror
    if stat.S_ISREG(mode):
        return ''
    if stat.S_ISDIR(mode):
        return 'a folder, not a regular file'
    if stat.S_ISFIFO(mode):
        return 'a pipe, not a regular file'
    if stat.S_ISCHR(mode) or stat.S_ISBLK(mode):
        return 'a device, not a regular file'
    if stat.S_ISSOCK(mode):
        return 'a socket, not a regular file'
    return 'not a regular file'


def write_output_file(path, data):
    """Writes the bytes `data` as the whole of `path`; '' or one line saying why not."""
    refused = refuse_output_file(path)
    if refused:
        return refused
    target = os.path.realpath(path) if os.path.islink(path) and os.path.exists(path) else path
    folder = os.path.dirname(target) or '.'
    try:
        mode = stat.S_IMODE(os.stat(target).st_mode)
    except OSError:
        mask = os.umask(0)
        os.umask(mask)
        mode = 0o666 & ~mask
    try:
        fd, temporary = tempfile.mkstemp(prefix=os.path.basename(target) + '.tmp-', dir=folder)
    except OSError as e:
        return f'cannot create a temporary file beside it: {e.strerror}'
    try:
        with os.fdopen(fd, 'wb') as out:
            out.write(data)
            out.flush()
            os.fsync(out.fileno())
            if os.fstat(out.fileno()).st_size != len(data):
                raise OSError(0, f'the written file does not hold {len(data)} bytes')
        os.chmod(temporary, mode)
        os.rename(temporary, target)
    except OSError as e:
        os.unlink(temporary)
        return f'write: {e.strerror}'
    dir_fd = os.open(folder, os.O_RDONLY)
    try:
        os.fsync(dir_fd)
    finally:
        os.close(dir_fd)
    return ''
