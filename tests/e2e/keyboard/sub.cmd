Input KEY
Echo line typed
Input close
Echo back in the file
